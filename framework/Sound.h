#pragma once
// Sounds (registry part used by the frame loop's focus handling).

// Pauses every playing sound, remembering which were playing.
void PauseAllSounds();
// Resumes the sounds that PauseAllSounds found playing.
void ResumeAllSounds();
