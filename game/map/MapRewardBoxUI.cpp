/*
 * Fills the chest progress window from the player's saved progress and the chest's level. Awake
 * looks up the widgets, and each Show has Compute work out the numbers anew before Fill writes
 * them. Compute takes plain values and touches no widget or saved state.
 */
#include "game/map/MapRewardBoxUI.h"

#include <algorithm>

#include "engine/gfx/Button.h"
#include "engine/scene/Node.h"
#include "game/audio/AudioManage.h"
#include "game/audio/SoundNames.h"
#include "game/data/UserData.h"
#include "game/map/MapUI.h"
#include "game/ui/MyUiManager.h"

namespace game {

void MapRewardBoxUI::Awake() {
  MyUIBase::Awake();
  auto text = [this](const char* path) {
    // A missing node or component leaves the reference empty, and Fill then skips that widget.
    tp::Node* n = FindPath(path);
    return tp::ComponentRef<tp::Text>(n ? n->GetComponent<tp::Text>() : nullptr);
  };
  fill_levelText = text("rect/Bar/Count");
  xText = text("rect/Text");
  if (tp::Node* n = FindPath("rect/Bar/Fill")) fillLevelImg = n->GetComponent<tp::Image>();
  if (tp::Node* n = FindPath("rect/Close"))
    if (auto* b = n->GetComponent<tp::Button>()) b->AddListener([this] { Close(); });
}

MapRewardBoxUI::Progress MapRewardBoxUI::Compute(int pass, int chest, int last, bool lineUI1) {
  const int shift = lineUI1 ? LineOffset(LevelType::UI1) : 0;
  const int p = pass + shift;
  // A chest at or past this limit shows the player's own level on both sides and a full bar.
  if (chest >= UserData::MaxLevel_A) return {p, std::to_string(p) + "/" + std::to_string(p), 1.0f};
  const int t = chest + shift;
  const float span = static_cast<float>(chest - last);
  // Pass 12, chest 15 and last 10 give 2 / 5 = 0.4; the unshifted levels serve on both lines, and
  // a zero span shows an empty bar.
  const float fill = span != 0 ? std::clamp(static_cast<float>(pass - last) / span, 0.0f, 1.0f) : 0.0f;
  return {t, std::to_string(p) + "/" + std::to_string(t), fill};
}

void MapRewardBoxUI::Show(const UIArgs& objs) {
  MyUIBase::Show(objs);
  Fill();
}

void MapRewardBoxUI::Fill() {
  const Progress pr = Compute(UserData::DB_PassLevel(), MapUI::TcReward(), MapUI::tcRewardLast,
                              UserData::DB_LevelType() == LevelType::UI1);
  std::string line = MyUiManager::Translate(kTextKey);
  // A translation without the @ mark is shown unchanged.
  if (const size_t at = line.find('@'); at != std::string::npos) line.replace(at, 1, std::to_string(pr.shownLevel));
  if (tp::Text* t = xText.Get()) t->SetText(line);
  if (tp::Text* t = fill_levelText.Get()) t->SetText(pr.fillText);
  if (tp::Image* img = fillLevelImg.Get()) img->SetFillAmount(pr.fill);
}

void MapRewardBoxUI::Close() {
  // A second tap during closing must not play the sound or start the close again.
  if (!GetNode()->ActiveSelf() || IsClosing()) return;
  AudioManage::Play2DME(Sound::kButton);
  MyUIBase::Close();
}

}  // namespace game
