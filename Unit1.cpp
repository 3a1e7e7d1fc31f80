/*
 * Builds the launcher window from the constant tables below, fills it from the settings file, and
 * runs the game chosen in it. The window settings are applied first, then BuildLayout creates the
 * controls named by the rows of Layout, and only then are the click handlers attached. A Play
 * reads every control into launch options and hands them, with the settings path, to PlayGame,
 * which blocks until the emulator ends. The window then shows the settings PlayGame returns.
 * ApplySettings serves both the constructor and the Play. Checking the scan-line box forces the
 * resolution group to one row and locks it.
 */
#include "Unit1.h"

#include <array>
#include <string_view>

#include "emulator/EmulatorContract.h"
#include "launch/PlayAction.h"
#include "options/GameTable.h"
#include "options/ValueTables.h"
#include "platform/forms/Layout.h"
#include "platform/inifiles.h"
#include "platform/sysutils.h"
#include "resources/MainIcon.h"
#include "settings/SettingsFile.h"

// The global form pointer starts null; nothing in this file assigns it.
TForm1* Form1 = nullptr;

namespace {

// The texts a list shows, one per row of its table.
template <typename Row, std::size_t Size>
constexpr std::array<std::string_view, Size> Labels(const std::array<Row, Size>& table,
                                                    std::string_view Row::*label) {
  std::array<std::string_view, Size> labels{};
  // label points to a string_view member, so table[row].*label reads that row's text; the result
  // has exactly Size entries, so row n of a list is row n of its table.
  for (std::size_t row = 0; row < Size; ++row) labels[row] = table[row].*label;
  return labels;
}

// The list's row index is passed on as GameIndex, so the list must keep GameTable's order.
constexpr auto GameTitles = Labels(GameTable, &TGameEntry::Title);
constexpr auto SampleRateItems = Labels(SampleRates, &TSampleRate::Label);
constexpr auto ResolutionItems = Labels(Resolutions, &TResolution::Label);
// The empty item list, for the controls that show no rows.
constexpr std::span<const std::string_view> None{};

// Hint visibility taken from the parent; in Layout only RadioGroup1 switches its hints on itself.
constexpr THintSwitch Inherit = THintSwitch::FromParent;

// clang-format off
constexpr TLayoutItem<TForm1> Layout[] = {
  // Field               Parent              Name            Left Top  W    H    Caption               Tab Hint                                  Hints?            Items            Index Checked
  {&TForm1::RadioGroup1, nullptr,            {"RadioGroup1", 128,   0, 193, 105, "SoundCard",           0, "使用するサウンドカードの種類。",       THintSwitch::On, SoundCardNames,   0, false}},
  {&TForm1::RadioGroup2, nullptr,            {"RadioGroup2", 328,   0,  89,  57, "YM2151 Sample Rate",  1, "ｻｳﾝﾄﾞのｻﾝﾌﾟﾘﾝｸﾞﾚｰﾄです。",          Inherit,         SampleRateItems,  1, false}},
  {&TForm1::RadioGroup5, nullptr,            {"RadioGroup5", 224, 160,  89,  81, "Resolution",          2, "解像度の設定。",                       Inherit,         ResolutionItems,  0, false}},
  {&TForm1::RadioGroup6, nullptr,            {"RadioGroup6", 128, 160,  89,  81, "Skip Frame",          3, "フレームスキップ",                     Inherit,         SkipFrameTexts,   0, false}},
  {&TForm1::ListBox1,    nullptr,            {"ListBox1",      0,   0, 121, 281, "",                    4, "ゲーム名。",                           Inherit,         GameTitles,      -1, false}},
  {&TForm1::Button1,     nullptr,            {"Button1",     128, 248, 289,  33, "Play!!",              5, "スタートボタン",                       Inherit,         None,            -1, false}},
  {&TForm1::GroupBox1,   nullptr,            {"GroupBox1",   320, 112,  97,  41, "Vsync",               6, "",                                     Inherit,         None,            -1, false}},
  {&TForm1::CheckBox1,   &TForm1::GroupBox1, {"CheckBox1",     8,  16,  81,  17, "Enable",              0, "ｽｸﾘｰﾝの同期をとります。",              Inherit,         None,            -1, false}},
  {&TForm1::GroupBox2,   nullptr,            {"GroupBox2",   320, 160,  97,  41, "RDTSC",               7, "",                                     Inherit,         None,            -1, false}},
  {&TForm1::CheckBox2,   &TForm1::GroupBox2, {"CheckBox2",     8,  16,  81,  17, "Enable",              0, "486マシンの方はﾁｪｯｸしてください。",    Inherit,         None,            -1, false}},
  {&TForm1::GroupBox3,   nullptr,            {"GroupBox3",   320, 200,  97,  41, "AnalogJoystick",      8, "",                                     Inherit,         None,            -1, false}},
  {&TForm1::CheckBox3,   &TForm1::GroupBox3, {"CheckBox3",     8,  16,  81,  17, "Enable",              0, "ｱﾅﾛｸﾞｼﾞｮｲｽﾃｨｯｸ使用の場合はCheck",      Inherit,         None,            -1, false}},
  {&TForm1::GroupBox4,   nullptr,            {"GroupBox4",   224, 112,  89,  41, "Eagle graphics",      9, "",                                     Inherit,         None,            -1, false}},
  {&TForm1::CheckBox4,   &TForm1::GroupBox4, {"CheckBox4",     8,  16,  57,  17, "Enable",              0, "",                                     Inherit,         None,            -1, false}},
  {&TForm1::GroupBox5,   nullptr,            {"GroupBox5",   128, 112,  89,  41, "ScanLine",           10, "走査線モード！",                       Inherit,         None,            -1, false}},
  {&TForm1::CheckBox5,   &TForm1::GroupBox5, {"CheckBox5",     8,  16,  65,  17, "Enable",              0, "",                                     Inherit,         None,            -1, false}},
  {&TForm1::RadioGroup3, nullptr,            {"RadioGroup3", 328,  56,  89,  49, "Sound Emu",          11, "サウンド エンジンの種類",              Inherit,         SoundEngineNames, 1, false}},
};
// clang-format on

const TFormSettings Window{
    .Caption = "Corvanta Menu Ver 0.57    [corvanta menu team]",
    .ClientWidth = 417,
    .ClientHeight = 281,
    .BorderStyle = bsDialog,
    .Position = poScreenCenter,
    .Font = {.Name = "ＭＳ Ｐゴシック",
             .Height = -12,
             .Charset = TFontCharset::ShiftJis,
             .Color = clBlack},
    .ShowHint = true,
    .Icon = {.Xpm = MainIconXpm},
};

}  // namespace

// The control pointers used below are filled in by BuildLayout, so the window settings and the
// layout must come before any handler is attached or any control is touched.
TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
  ApplyFormSettings(*this, Window);
  BuildLayout<TForm1>(*this, Layout);

  Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
  // A double-click on a game row plays it, exactly as the button does.
  ListBox1->OnDblClick = [this](TObject* Sender) { Button1Click(Sender); };
  CheckBox5->OnClick = [this](TObject* Sender) { CheckBox5Click(Sender); };

  // The window opens showing what the settings file holds; nothing is written.
  const std::string settingsPath = SettingsFilePath();
  // Layout leaves the list unselected (-1); selecting row 0 here means a Play without any click
  // still has a game.
  ListBox1->SetItemIndex(0);
  // Opened const: loading only reads, so opening the window never changes the file.
  const TIniFile settings(settingsPath);
  ApplySettings(LoadSettings(settings));
}

// Shared by the constructor and by each Play; CheckBox3 is never touched, so the joystick box
// keeps the state it already has.
void TForm1::ApplySettings(const TSettingsValues& values) {
  RadioGroup1->SetItemIndex(values.SoundCard);
  // Stored rates that are not in the table leave the group's current row, which is row 1 from
  // Layout on first load.
  if (const auto row = SampleRateIndexOf(values.SampleRate)) RadioGroup2->SetItemIndex(*row);
  // The stored value is used directly as the row of the Sound Emu group, with no lookup.
  RadioGroup3->SetItemIndex(values.Old2151);
  // Any nonzero stored value counts as checked.
  CheckBox5->SetChecked(values.ScanLines != 0);
  CheckBox4->SetChecked(values.Eagle != 0);
  CheckBox1->SetChecked(values.Vsync != 0);
  CheckBox2->SetChecked(values.Rdtsc != 0);
  // Last, and whether the group is locked or not: a stored width decides over the coupling.
  if (const auto row = ResolutionIndexOfWidth(values.XRes)) RadioGroup5->SetItemIndex(*row);
}

// Every field is a row index or a check state taken as it stands; turning indexes into switches
// and values is left to PlayGame.
TLaunchOptions TForm1::ReadOptionsFromWindow() const {
  return {.GameIndex = ListBox1->ItemIndex(),
          .SoundCard = RadioGroup1->ItemIndex(),
          .SampleRateIndex = RadioGroup2->ItemIndex(),
          .SoundEngine = RadioGroup3->ItemIndex(),
          .ResolutionIndex = RadioGroup5->ItemIndex(),
          .SkipFrameIndex = RadioGroup6->ItemIndex(),
          .Vsync = CheckBox1->Checked(),
          .Rdtsc = CheckBox2->Checked(),
          .AnalogJoystick = CheckBox3->Checked(),
          .Eagle = CheckBox4->Checked(),
          .ScanLines = CheckBox5->Checked()};
}

void TForm1::Button1Click(TObject* /*Sender*/) {
  // The path is computed again on each click rather than kept from the constructor.
  const std::string settingsPath = SettingsFilePath();
  const TLaunchOptions options = ReadOptionsFromWindow();

  // Blocks until the emulator exits; std::nullopt means there was no game row.
  const std::optional<TPlayResult> result = PlayGame(options, settingsPath);
  // The window slept in the wait for the emulator; clicks and keys it was given meanwhile, a
  // click on Play!! above all, are stale now and must not start another game.
  Application->DiscardPendingInput();
  if (!result) return;  // no game row, so no command line: nothing to play

  // Applied before the failure check, so the window shows what the file holds even when the start
  // failed.
  ApplySettings(result->Settings);
  // Only after the settings are shown does a start failure become an exception, with the
  // executable's name and the reason in its text.
  if (result->StartFailure)
    throw Exception(std::string(emulator::ExecutableName) +
                    " を起動できません: " + result->StartFailure->Reason);
}

void TForm1::CheckBox5Click(TObject* /*Sender*/) {
  // Checked: jump to row 2 and lock the group. Unchecked: unlock it only.
  if (CheckBox5->Checked()) {
    RadioGroup5->SetItemIndex(2);  // 640 x 480
    RadioGroup5->SetEnabled(false);
  } else {
    RadioGroup5->SetEnabled(true);  // the selection stays as it is
  }
}
