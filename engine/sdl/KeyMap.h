#pragma once
// SDL keys to the virtual-key codes the game reads (8 Backspace, 13 Enter,
// 27 Escape, 'A'..'Z', '0'..'9', 112.. F1..F12 and the rest of the usual
// table). Letters and digits follow the keyboard layout; the number pad
// follows the key's place. 0 for a key the game has no code for.
int VirtualKeyFromSdl(int sdlKeycode, int sdlScancode);
