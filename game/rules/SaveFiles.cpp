#include "game/rules/SaveFiles.h"

WString GameFolder;
WString SaveFolder;

void InitSaveFolders() {}
void LoadOptions() {}
bool SaveOptions() { return false; }
bool LoadProfile() { return false; }
bool SaveProfile() { return false; }
WString ReadProfileName(int) { return WString(); }
std::string ProfileFilePath(int) { return std::string(); }
std::string OptionsFilePath() { return std::string(); }
std::string MakeOptionsImage() { return std::string(); }
void ApplyOptionsImage(std::string_view) {}
std::string MakeProfileImage() { return std::string(); }
bool ApplyProfileImage(std::string_view) { return false; }
