/*
 * Builds the shop's scroll and fills it for one power-up at a time. Initialize creates the parts
 * and styles, Begin lays them out and leaves the scroll hidden, and ShowPowerup then writes the
 * texts, picks the buttons' state and makes it take events. Nothing is bought here: both buttons
 * call LevelUpsOnButton, which passes the click to the scene that holds the record. The two split
 * functions keep no state and turn translated strings into label lines.
 */
#include "game/screens/shop/CPowerupInfo.h"

#include "framework/resources/XMLConfig.h"
#include "game/screens/shop/CSceneLevelUps.h"
#include "game/screens/shop/PowerupCosts.h"

namespace {
constexpr RGBColor Black{0, 0, 0};

void StyleLabel(CLCLabel& label, float scale) {
  label.SetAlignment(AlignCenter);
  label.SetColor(Black);
  label.SetFont(&StyloFont);
  label.SetScale(scale);
}
}  // namespace

PowerupTitleLines SplitPowerupTitle(const WString& title, CLFont& font, float scale) {
  PowerupTitleLines lines;
  lines.first = title;
  // The test is strict: a title exactly 400 wide already goes on to be cut, though the loop below
  // then shortens it no further.
  if (font.GetStringWidth(title, scale) < CPowerupInfo::TitleWidthLimit) return lines;
  lines.twoLines = true;
  std::size_t cut = title.rfind(u' ');
  if (cut != WString::npos) {
    lines.first = title.substr(0, cut);
    // resize drops the space just found, so each rfind meets an earlier one and the loop must end.
    // "A B C" becomes "A B" first, and "A" if that is still too wide.
    while (font.GetStringWidth(lines.first, scale) > CPowerupInfo::TitleWidthLimit &&
           (cut = lines.first.rfind(u' ')) != WString::npos)
      lines.first.resize(cut);
  }
  // The first line is a prefix of the title, so its length is the place of the cut. A wide title
  // without a space stays whole on the first line and leaves the second empty.
  lines.second = title.substr(lines.first.size());
  return lines;
}

std::vector<WString> SplitPowerupDescription(const WString& text) {
  std::vector<WString> segments;
  std::size_t from = 0;
  // "a|b|" gives "a" and "b": after the last bar from equals the size, 4, and the loop ends. Two
  // bars in a row do give an empty line between them.
  while (from < text.size()) {
    const std::size_t bar = text.find(u'|', from);
    if (bar == WString::npos) {
      segments.push_back(text.substr(from));
      break;
    }
    segments.push_back(text.substr(from, bar - from));
    from = bar + 1;
  }
  return segments;
}

void CPowerupInfo::Initialize() {
  // Children are added the first time only, so another Initialize does not list them twice.
  if (children_.empty()) {
    AddChild(&scroll);
    AddChild(&titleLines[0]);
    AddChild(&titleLines[1]);
    AddChild(&picture);
    for (CLCLabel& line : descriptionLines) AddChild(&line);
    AddChild(&price);
    AddChild(&closeButton);
    AddChild(&buyButton);
  }
  CLCFrame::Initialize();
  buySound.Initialize(u"/LevelUps/SoundBuy", false, false);
  scrollTexture.LoadFromResource(u"/LevelUps/Svitok");
  buyTexture.LoadFromResource(u"/LevelUps/buy");
  closeTexture.LoadFromResource(u"/LevelUps/Close");
  for (CLCLabel& line : titleLines) StyleLabel(line, TitleScale);
  for (CLCLabel& line : descriptionLines) StyleLabel(line, 0.45f);
  StyleLabel(price, 0.7f);
  buyButton.SetTexture(&buyTexture, true);
  closeButton.SetTexture(&closeTexture, true);
  buyButton.SetCallback(LevelUpsOnButton);
  closeButton.SetCallback(LevelUpsOnButton);
}

bool CPowerupInfo::Begin() {
  if (!CLCFrame::Begin()) return false;
  SetRect(200, 30, 659, 718);
  HideInfo();
  scroll.SetTexture(&scrollTexture);
  scroll.SetPosition(0, 0);
  titleLines[0].SetRect(0, 295, 580, 40);
  titleLines[1].SetRect(0, 320, 580, 40);
  // The four lines stand at y 370, 400, 430 and 460.
  for (int k = 0; k < DescriptionLines; ++k)
    descriptionLines[k].SetRect(18, 370 + 30.0f * k, 544, 30);
  price.SetRect(0, 500, 560, 40);
  picture.SetPosition(130, 150);
  buyButton.SetPosition(80, 570);
  // Subtracting the width keeps the button's right edge at 500.
  closeButton.SetPosition(500 - closeButton.GetWidth(), 570);
  return true;
}

void CPowerupInfo::ShowPowerup(int id, CLTexture* icon, const ProgressRecord& record) {
  Show();
  EnableEvents();

  const PowerupTitleLines title =
      SplitPowerupTitle(CLXMLConfig::GetTranslation("powerup", id), StyloFont, TitleScale);
  titleLines[0].SetText(title.first);
  titleLines[0].Show();
  if (title.twoLines) {
    // Both cases set the first line's place, because the label still has the one from the power-up
    // shown before.
    titleLines[0].SetRect(0, 280, 580, 40);
    titleLines[1].SetRect(0, 320, 580, 40);
    titleLines[1].SetText(title.second);
    titleLines[1].Show();
  } else {
    titleLines[0].SetRect(0, 295, 580, 40);
    titleLines[1].Hide();
  }

  const std::vector<WString> segments =
      SplitPowerupDescription(CLXMLConfig::GetTranslation("powerup_descript", id));
  // Segments past the fourth are dropped; labels without a segment are emptied and hidden, so no
  // text of the previous power-up remains.
  for (int k = 0; k < DescriptionLines; ++k) {
    const bool used = k < static_cast<int>(segments.size());
    descriptionLines[k].SetText(used ? segments[k] : WString());
    descriptionLines[k].SetVisible(used);
  }

  picture.SetTexture(icon);

  buyButton.Reset();
  closeButton.Reset();
  const bool affordable = PowerupCosts[id] <= record.coins;
  if (record.powerupOwned[id]) {
    price.Hide();
  } else {
    price.SetText(FormatWString(u"%s %d", CLXMLConfig::GetTranslation("powerup_cost", 0).c_str(),
                                static_cast<int>(PowerupCosts[id])));
    price.Show();
  }
  // A price equal to the coins is still buyable. Otherwise the button is disabled as well as
  // hidden.
  const bool buyable = !record.powerupOwned[id] && affordable;
  buyButton.SetVisible(buyable);
  if (buyable) buyButton.Enable();
  else buyButton.Disable();
}

// The flags are measured only when events were off; a call while they are on leaves the children
// as they are.
void CPowerupInfo::EnableEvents() {
  if (!AreEventsEnabled())
    for (CLComponent* child : children_) child->SetMouseInside(child->IsMouseOverOnScreen());
  CLCFrame::EnableEvents();
}

void CPowerupInfo::HideInfo() {
  Hide();
  DisableEvents();
}
