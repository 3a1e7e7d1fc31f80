#include "platform/forms/Layout.h"

#include <vector>

namespace {

std::vector<std::string> Lines(std::span<const std::string_view> items) {
  return {items.begin(), items.end()};
}

}  // namespace

namespace layout_detail {

TRadioGroup* Make(TForm& owner, TRadioGroup*, const TControlSpec& spec) {
  auto* group = new TRadioGroup(&owner);
  group->Items().Assign(Lines(spec.Items));
  group->SetItemIndex(spec.ItemIndex);
  return group;
}

TListBox* Make(TForm& owner, TListBox*, const TControlSpec& spec) {
  auto* list = new TListBox(&owner);
  list->Items().Assign(Lines(spec.Items));
  list->SetItemIndex(spec.ItemIndex);
  return list;
}

TButton* Make(TForm& owner, TButton*, const TControlSpec&) {
  return new TButton(&owner);
}

TGroupBox* Make(TForm& owner, TGroupBox*, const TControlSpec&) {
  return new TGroupBox(&owner);
}

TCheckBox* Make(TForm& owner, TCheckBox*, const TControlSpec& spec) {
  auto* box = new TCheckBox(&owner);
  box->SetChecked(spec.Checked);
  return box;
}

void Place(TControl& control, TWinControl& parent, const TControlSpec& spec) {
  control.SetName(std::string(spec.Name));
  control.SetBounds(spec.Left, spec.Top, spec.Width, spec.Height);
  control.SetCaption(std::string(spec.Caption));
  control.SetTabOrder(spec.TabOrder);
  control.SetHint(std::string(spec.Hint));
  switch (spec.HintSwitch) {
    case THintSwitch::FromParent:
      control.SetParentShowHint(true);
      break;
    case THintSwitch::On:
      control.SetShowHint(true);
      break;
  }
  control.SetParent(&parent);
}

}  // namespace layout_detail

void ApplyFormSettings(TForm& form, const TFormSettings& settings) {
  form.SetCaption(std::string(settings.Caption));
  form.SetClientSize(settings.ClientWidth, settings.ClientHeight);
  form.SetBorderStyle(settings.BorderStyle);
  form.SetPosition(settings.Position);
  form.SetFont(settings.Font);
  form.SetShowHint(settings.ShowHint);
  form.SetIcon(settings.Icon);
}
