#pragma once
// The game's start-up and shutdown; returns the process exit code.
int RunProgram();
