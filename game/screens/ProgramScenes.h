#pragma once
// Every scene and subscene of the program, in one place: the orders in
// which the start-up registers them and in which the loading worker
// initialises them. A scene joins these lists once it exists; one that is
// not built is simply not registered (a request for it ends the program
// cleanly) and not initialised.
#include <vector>

class CLScene;

// Registered in SceneMap, in this order.
std::vector<CLScene*>& ProgramScenes();
// Registered in SubSceneMap, in this order.
std::vector<CLScene*>& ProgramSubScenes();
// Initialised by the loading worker, in this order (the splash and loading
// scenes are not among them: the main thread initialises those).
std::vector<CLScene*>& LoadingWorkerScenes();

// Puts each scene of the two lists under its GetId in its map.
void RegisterProgramScenes();
