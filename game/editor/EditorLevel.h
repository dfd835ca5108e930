// The level editor: a screen of its own ("EditorScene", opened by `tripeaks --editor`) on which a
// designer lays out one level's tableau and stock by hand, saves it as the editor's text file,
// and plays it on the card table.
//
// Sections: state, actions of the buttons and fields, loading and saving, the screen.
#pragma once
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/data/EditorLevelText.h"

namespace tp {
class Image;
class Text;
}  // namespace tp

namespace game {

class EditorCard_Show;

class EditorLevel : public tp::Component {
 public:
  using CardDicKey = game::CardDicKey;

  static inline EditorLevel* instance = nullptr;

  // --- State ---
  int currentNumber = 1;
  std::map<EditorCard_Show*, EditorCardMap> cardNumber_Data;
  std::vector<EditorCard_Show*> editorCard_Shows;    // creation order
  std::vector<EditorCard_Show*> editorCard_Bottoms;  // stock order
  EditorCard_Show* chooseCard = nullptr;
  float targetGap = 0;
  float targetArrowGap = 0.01f;

  // The current choices of the panel.
  CardSkillType showChoice = CardSkillType::None;
  CardSkillType bottom2Choice = CardSkillType::None;
  int suitChoice = -1;  // 0..3, -1 none
  int rankChoice = -1;  // 0..12 (rank - 1), -1 none
  bool anySuit = true, anyRank = true, cobwebChoice = false, bombChoice = false;

  // --- Actions ---
  void LoadClick();
  void SaveClick();
  void SetLevelNumber();
  void AddShowClick();
  void RemoveShowClick();
  void RemoveAllShowClick();
  void AddBootomClick();
  void RemoveBootomClick();
  void DefClick();
  void SetLayerClick();
  void SetAngleClick();
  void ReCardDic();  // commits after 0.1 s
  void SetX();
  void SetY();
  void ClearChooseCard();
  void RefreshClick() {}
  void PlayClick();
  void Choose(EditorCard_Show* card);
  void ReGap();

  // The values the choices stand for.
  std::string ChosenColor() const;
  std::string ChosenNumber() const;
  CardSkillType ChosenHazard() const;

  // A drag moved the selected card: show its coordinates.
  void ShowCoordinates(tp::Vec2 p);
  // The layout as the file writes it, with every tableau card's current position.
  EditorLevelText CurrentText();
  tp::Node* Board() const { return board_; }
  const std::string& Status() const { return status_; }
  nlohmann::json DriverState() const;

  // Builds the screen under a canvas node.
  void Build(tp::Node& canvas);

  std::unique_ptr<tp::Component> Clone() const override { return std::make_unique<EditorLevel>(*this); }
  std::string TypeName() const override { return "EditorLevel"; }

 protected:
  void Awake() override { instance = this; }
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }

 private:
  struct Field {
    std::string name;
    tp::Node* node = nullptr;
    tp::Text* text = nullptr;
    tp::Image* back = nullptr;
    std::string value;
    std::function<void()> onCommit;
  };
  struct Choice {
    std::string name;
    tp::Image* back = nullptr;
    std::function<bool()> on;
  };

  void LoadLevel();
  void ClearAll();
  EditorCard_Show* CreateShowCard(EditorCardMap map);
  EditorCard_Show* CreateStockCard(const EditorStockCard& stock);
  void ChooseCardDate();
  void SetCoordinate(int axis);  // 0 x, 1 y
  void CommitNow();
  void RefreshStrip();
  void RefreshMarks();
  void RefreshPanel();
  void SortLayers();
  void RemoveCard(EditorCard_Show* card);
  void SetStatus(std::string s);
  Field& FieldNamed(const std::string& name);
  void Focus(int index);
  void HandleKeys();

  tp::Node* AddButton(tp::Node& parent, const std::string& name, const std::string& label, tp::Vec2 pos, tp::Vec2 size,
                      std::function<void()> fn);
  void AddField(tp::Node& parent, const std::string& name, const std::string& label, tp::Vec2 pos, float width,
                std::string value, std::function<void()> commit);
  void AddChoice(tp::Node& parent, const std::string& name, const std::string& label, tp::Vec2 pos, tp::Vec2 size,
                 std::function<void()> tap, std::function<bool()> on);

  tp::Node* canvas_ = nullptr;
  tp::Node* board_ = nullptr;
  tp::Node* strip_ = nullptr;
  tp::Text* showCount_ = nullptr;
  tp::Text* stockCount_ = nullptr;
  tp::Text* xLabel_ = nullptr;
  tp::Text* yLabel_ = nullptr;
  tp::Text* statusText_ = nullptr;
  tp::Text* levelTitle_ = nullptr;
  std::vector<std::pair<std::string, tp::Image*>> marks_;  // Bomb, Cobweb, Fish_Big, Fish_Little
  std::vector<Field> fields_;
  std::vector<Choice> choices_;
  std::vector<std::pair<std::string, std::string>> buttons_;  // name, node path
  int focused_ = -1;
  int nextIndex_ = 0;
  std::string status_;
  bool commitPending_ = false;
};

// Registers "EditorScene", the `editor` field of the driver's state and the keyboard commands
// (`editor key NAME`, `editor type TEXT`); cards are dragged with the driver's `drag`.
void RegisterEditorScene();

}  // namespace game
