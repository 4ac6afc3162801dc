#pragma once
// The game's own cursor picture, shared by the menus, the shop and the
// subscenes over a level: it shows and the system cursor hides together,
// or the other way round.
class CLCImage;

// Shows the picture and hides the system cursor, or hides the picture and
// gives the system cursor back.
void ShowSoftwareCursor(CLCImage& cursor, bool show);
// At the opening of a screen: by the cursor option.
void ApplySoftwareCursorOption(CLCImage& cursor);
// Every step: the picture's top-left corner at the pointer.
void FollowPointer(CLCImage& cursor);
// MouseIn shows the picture and MouseOut hides it while the option is on.
void FollowPointerCrossing(CLCImage& cursor, int eventType);
