#pragma once
// The game's own cursor picture, shared by the screens that draw one: it
// shows and the system cursor hides together, or the other way round.
class CLCImage;

// Shows the picture and hides the system cursor, or hides the picture and
// gives the system cursor back.
void ShowSoftwareCursor(CLCImage& cursor, bool show);
// At the opening of a screen: by the cursor option.
void ApplySoftwareCursorOption(CLCImage& cursor);
// MouseIn shows the picture and MouseOut hides it while the option is on.
void FollowPointerCrossing(CLCImage& cursor, int eventType);
