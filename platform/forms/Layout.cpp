/*
 * Builders that BuildLayout calls for each row of a form table. Make creates a control of the
 * row's kind, owned by the form, and gives it its items, selection or check. Place then applies
 * the properties every kind shares and puts the control into its parent last. ApplyFormSettings
 * fills in the form's own properties.
 */
#include "platform/forms/Layout.h"

#include <vector>

namespace {

std::vector<std::string> Lines(std::span<const std::string_view> items) {
  // Copies the views into owned strings, because the items keep std::string.
  return {items.begin(), items.end()};
}

}  // namespace

namespace layout_detail {

TRadioGroup* Make(TForm& owner, TRadioGroup*, const TControlDesign& design) {
  auto* group = new TRadioGroup(&owner);
  group->Items().Assign(Lines(design.Items));
  // Items must be assigned first, since SetItemIndex checks against the item count. On an empty
  // list an ItemIndex of 2 would end up as -1.
  group->SetItemIndex(design.ItemIndex);
  return group;
}

TListBox* Make(TForm& owner, TListBox*, const TControlDesign& design) {
  auto* list = new TListBox(&owner);
  list->Items().Assign(Lines(design.Items));
  list->SetItemIndex(design.ItemIndex);
  return list;
}

TButton* Make(TForm& owner, TButton*, const TControlDesign&) {
  return new TButton(&owner);
}

TGroupBox* Make(TForm& owner, TGroupBox*, const TControlDesign&) {
  return new TGroupBox(&owner);
}

TCheckBox* Make(TForm& owner, TCheckBox*, const TControlDesign& design) {
  auto* box = new TCheckBox(&owner);
  box->SetChecked(design.Checked);
  return box;
}

void Place(TControl& control, TWinControl& parent, const TControlDesign& design) {
  control.SetName(std::string(design.Name));
  control.SetBounds(design.Left, design.Top, design.Width, design.Height);
  control.SetCaption(std::string(design.Caption));
  control.SetTabOrder(design.TabOrder);
  control.SetHint(std::string(design.Hint));
  // On calls SetShowHint, which also ends the control's following of its parent's ShowHint.
  switch (design.HintSwitch) {
    case THintSwitch::FromParent:
      control.SetParentShowHint(true);
      break;
    case THintSwitch::On:
      control.SetShowHint(true);
      break;
  }
  // Parenting comes after SetTabOrder, so the design's Tab position is kept instead of the next
  // free one being taken.
  control.SetParent(&parent);
}

}  // namespace layout_detail

void ApplyFormSettings(TForm& form, const TFormSettings& settings) {
  form.SetCaption(std::string(settings.Caption));
  form.SetClientSize(settings.ClientWidth, settings.ClientHeight);
  form.SetBorderStyle(settings.BorderStyle);
  form.SetPosition(settings.Position);
  // SetFont asserts that the form has no peer yet, so settings are applied before the form is
  // first shown.
  form.SetFont(settings.Font);
  form.SetShowHint(settings.ShowHint);
  form.SetIcon(settings.Icon);
}
