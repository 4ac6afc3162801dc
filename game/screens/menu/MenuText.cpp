/*
 * Fetches the menu's texts from the translations and gives its buttons and labels one common look.
 */
#include "game/screens/menu/MenuText.h"

#include "framework/media/Font.h"
#include "framework/resources/XMLConfig.h"

WString MenuText(const char* key, int index) { return CLXMLConfig::GetTranslation(key, index); }

// May be called again to change a caption, as the profile rows do.
void SetUpMenuButton(CLCBlinkButton& button, const WString& text, float scale, TextAlign alignment,
                     BlinkButtonCallback callback) {
  const RGBColor black{0, 0, 0};
  button.Setup(text, &StyloFont, scale, alignment, black, EffectNone, black, 0);
  button.SetCallback(callback);
}

// Overwrites any earlier rectangle, so lay the label out afterwards when passing an empty one.
void SetUpMenuLabel(CLCLabel& label, const WString& text, float scale, TextAlign alignment,
                    RectF rect) {
  label.Setup(LabelStyle{&StyloFont, scale, 255, RGBColor{0, 0, 0}, alignment, text});
  label.SetRect(rect.x, rect.y, rect.width, rect.height);
}
