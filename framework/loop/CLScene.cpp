/*
 * Passes each call of the frame loop on to a list of components that the scene does not own, so a
 * component must outlive the scene's last use of it.
 */
#include "framework/loop/CLScene.h"

#include "framework/media/Texture.h"

CLScene NullScene;

void CLScene::AddComponent(CLComponent* component) { components_.push_back(component); }

void CLScene::Initialize() {
  for (CLComponent* component : components_) component->Initialize();
}

void CLScene::Free() {
  for (CLComponent* component : components_) component->Free();
}

void CLScene::Begin() {
  for (CLComponent* component : components_) component->Begin();
}

void CLScene::End() {
  for (CLComponent* component : components_) component->End();
}

void CLScene::Update() {
  for (CLComponent* component : components_) component->Update();
}

void CLScene::Draw() {
  for (CLComponent* component : components_) {
    // Hiding affects drawing only; hidden components are still updated, paused and resumed.
    if (component->IsVisible()) component->Draw();
  }
}

void CLScene::Pause() {
  for (CLComponent* component : components_) component->Pause();
}

void CLScene::Resume() {
  for (CLComponent* component : components_) component->Resume();
  std::vector<CLTexture*> textures;
  // Runs after every component has resumed, so pictures chosen during Resume are included.
  for (CLComponent* component : components_) component->CollectTextures(textures);
  PrepareTextures(textures);
}

void CLScene::OnEvent(CLEvent event) { DispatchMouseEvent(components_, event); }
