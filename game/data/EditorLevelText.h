// The level editor's own file: one level's tableau cards (each a map of key -> text) and its
// ordered stock, as two lines of UTF-8 text. Also the editor's small rules that need no screen
// (the drag snap, the picture of a stock card) and the conversion to and from level records.
//
// Sections: the card map, the file, editing rules, level conversion, saving.
#pragma once
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Types.h"
#include "game/data/MyGameData.h"

namespace game {

// A malformed editor file or a layout the level file cannot carry. The text names the line and
// the piece ("line 1, card 3 \"0#Layer@x#...\": Layer \"x\" is not a whole number").
class EditorLevelError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- The card map ---------------------------------------------------------------------------

enum class CardDicKey : int {
  Layer = 0,
  Angle = 1,
  Show = 2,
  Bottom2 = 3,
  Color = 4,
  Number = 5,
  Pos = 6,
  CardSkill = 7
};
std::string_view Name(CardDicKey key);
std::optional<CardDicKey> ParseCardDicKey(std::string_view name);

// One tableau card: its entries in the order they were written (a new card's in key order).
struct EditorCardMap {
  std::vector<std::pair<std::string, std::string>> entries;

  // The value of a key, "" when absent.
  std::string Get(CardDicKey key) const;
  bool Has(CardDicKey key) const;
  // Replaces the value in place, or appends the key when absent.
  void Set(CardDicKey key, std::string value);
};

struct EditorStockCard {
  CardSkillType kind = CardSkillType::None;
  std::string number = "Range";  // "1".."13", "Range" or ""
  std::string color = "Range";   // "0".."3", "Range" or ""
  bool operator==(const EditorStockCard&) const = default;
};

// --- The file -------------------------------------------------------------------------------

struct EditorLevelText {
  std::vector<EditorCardMap> cards;
  std::vector<EditorStockCard> stock;

  // The whole text or nothing: a malformed line, an unknown key or kind, a value that does not
  // parse or a card repeating an earlier one's place throws EditorLevelError.
  static EditorLevelText Parse(std::string_view text);
  // "CardData:0#Layer@0#...#|...\nBottom2:None@Range@Range|..."
  std::string Write() const;
};

// "(x, y, z)": brackets, then three decimal numbers separated by commas.
std::optional<tp::Vec3> ParseEditorPos(std::string_view text);
std::string FormatEditorPos(tp::Vec3 pos);
// A decimal number with at most `decimals` digits after the point, without trailing zeros.
std::string FormatEditorNumber(double v, int decimals = 4);
// A decimal number of the whole text (surrounding blanks allowed); none otherwise.
std::optional<double> ParseEditorNumber(std::string_view text);

// --- Editing rules --------------------------------------------------------------------------

// The drag snap: |c| becomes k steps when the remainder is under half a step, else k + 1; the
// sign stays. A step of 0 or less leaves c alone.
float SnapToStep(float c, float step);

// Pictures of the editor's card art: 0..51 the faces (13 suit + rank - 1), 52 any card, 53 + s
// any rank of suit s.
inline constexpr int kAnyCardPicture = 52;
int StockPictureIndex(std::string_view number, std::string_view color);

// Whether a kind may stand in the editor's Show, CardSkill or stock choice.
bool IsEditorShowKind(CardSkillType kind);
bool IsEditorHazardKind(CardSkillType kind);
bool IsEditorStockKind(CardSkillType kind);

// --- Level conversion -----------------------------------------------------------------------

// Editor positions are canvas units: a hundred to one unit of the level file.
inline constexpr float kEditorUnitsPerLevelUnit = 100;

// The tableau and stock of the editor text put into a copy of the template level: positions
// scaled to level units, layers as depth, cover lists from the cards' overlap, the stock as
// bottom2Data; the other fields from the template, or the defaults when there is none (then
// bottom2CardCount grows so that every stock card drawn is dealt). Throws EditorLevelError on a
// card the level file cannot carry (a coin card with a hazard) or a layout without tableau cards.
MyGameData EditorToLevel(const EditorLevelText& text, const MyGameData* templ = nullptr);
// The other way; throws EditorLevelError naming a card whose kind the editor has no choice for.
EditorLevelText LevelToEditor(const MyGameData& level);

// --- Saving ---------------------------------------------------------------------------------

// Writes to a temporary file beside the target and renames it over the target, so a failed
// write never leaves a truncated file; a device, a pipe or a terminal is written through instead
// of being replaced. Throws std::runtime_error naming the file.
void WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// The editor's file of a level: N.txt in the folder given by --levels, or else the built-in
// resource "Level/" + number of the data folder.
std::filesystem::path EditorLevelFile(int level);
void SetEditorLevelFolder(std::filesystem::path folder);

}  // namespace game
