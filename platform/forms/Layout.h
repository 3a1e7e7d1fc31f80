#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/sysutils.h"

// A form described as data: the window's own settings and one row per control, in creation
// (and stacking) order. A parent's row comes before its children's. Each row names the form's
// member that holds its control: the member's type is the kind of control the row makes, and
// the binding of member to control is settled when the table compiles.

// How a control decides whether its hint shows.
enum class THintSwitch {
  FromParent,  // ParentShowHint on
  On,          // ShowHint on, ParentShowHint off
};

// What a row gives its control, whatever its kind.
struct TControlDesign {
  std::string_view Name;
  int Left;
  int Top;
  int Width;
  int Height;
  std::string_view Caption;
  int TabOrder;
  std::string_view Hint;
  THintSwitch HintSwitch;
  std::span<const std::string_view> Items;  // list rows or radio buttons
  int ItemIndex;                            // lists and radio groups; -1: none
  bool Checked;                             // check boxes
};

// The member of `Form` that a row's control is kept in.
template <typename Form>
using TControlField = std::variant<TRadioGroup * Form::*, TListBox * Form::*, TButton * Form::*,
                                   TGroupBox * Form::*, TCheckBox * Form::*>;

template <typename Form>
struct TLayoutItem {
  TControlField<Form> Field;
  TGroupBox* Form::*Parent;  // nullptr: the form itself
  TControlDesign Control;
};

struct TFormSettings {
  std::string_view Caption;
  int ClientWidth;
  int ClientHeight;
  TFormBorderStyle BorderStyle;
  TPosition Position;
  TFont Font;
  bool ShowHint;
  TIcon Icon;
};

void ApplyFormSettings(TForm& form, const TFormSettings& settings);

namespace layout_detail {

// One control of each kind, made with its items, selection and check from the row.
TRadioGroup* Make(TForm& owner, TRadioGroup*, const TControlDesign& design);
TListBox* Make(TForm& owner, TListBox*, const TControlDesign& design);
TButton* Make(TForm& owner, TButton*, const TControlDesign& design);
TGroupBox* Make(TForm& owner, TGroupBox*, const TControlDesign& design);
TCheckBox* Make(TForm& owner, TCheckBox*, const TControlDesign& design);

// Gives a made control its name, bounds, caption, Tab place and hint, and puts it into its
// parent.
void Place(TControl& control, TWinControl& parent, const TControlDesign& design);

}  // namespace layout_detail

// Makes the controls of `layout`, owned by `form`, and keeps each in its member of the form.
// Raises Exception for a parent that no earlier row made.
template <typename Form>
void BuildLayout(Form& form, std::span<const TLayoutItem<Form>> layout) {
  for (const TLayoutItem<Form>& item : layout) {
    TWinControl* parent = &form;
    if (item.Parent != nullptr) parent = form.*item.Parent;
    if (parent == nullptr)
      throw Exception("The parent of " + std::string(item.Control.Name) + " is made after it");
    TControl* control = std::visit(
        [&](auto field) -> TControl* {
          return form.*field = layout_detail::Make(form, form.*field, item.Control);
        },
        item.Field);
    layout_detail::Place(*control, *parent, item.Control);
  }
}
