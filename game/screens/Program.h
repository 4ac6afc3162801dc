#pragma once
// The game's start-up and shutdown; returns the process exit code: 0 after
// a normal run, 1 when the start-up stops early (the configuration cannot be
// used, a pack file cannot be read, the engine does not start or another
// copy runs), with a log line and nothing saved. A pack block that the
// loading worker cannot read also gives 1, after the whole shutdown (saves
// included). When the display is lost the engine ends the process with 1
// once the options and the profile are saved.
int RunProgram();

// The same run without what follows a normal shutdown (the portal's
// shortcut and the pause that lets it open): for a caller that goes on in
// the same process.
int RunGame();
