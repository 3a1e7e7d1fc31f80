#pragma once

// The seam between the window classes and a native toolkit. The classes keep every piece of
// state; a peer only mirrors it on screen and reports the user's actions back. The backend
// linked in makes the peers (CreatePeer in Backend.h); the headless one makes none at all, so
// the same objects then simply have nothing to mirror.
//
// Rules a backend keeps:
// - A peer is made after its parent's peer and destroyed before it. It is built whole from its
//   control when made: place, caption, font, items, enablement, selection. Of these only the
//   enablement and the selection change while it lives (and the focus moves); the rest is the
//   window's design, complete before the window is first shown (TControl::DesignChanged).
// - A peer never changes its control's state by itself. A user's action goes to the control
//   through its User... methods (TCheckBox::UserClick, TRadioGroup::UserSelect, ...), wrapped
//   in DeliverUserEvent so that an Exception from a handler is shown and the loop goes on. That
//   holds for every source of an action: the user's input, the accessibility layer's actions
//   (AT-SPI, MSAA), another program's messages to the native controls. A native control that
//   changed itself (a toolkit's check button toggles before its callback, a native list selects
//   the row) is shown as its control holds it again when DeliverUserEvent refuses the action.
// - The rule for stale requests lives in DeliverUserEvent alone (Forms.h): while the reaction to
//   an action runs, from a press until its Play has reloaded the settings, it refuses every
//   other action. A backend keeps no guard of its own; its DiscardPendingInput serves every
//   request that waited through the reaction (a queued or posted one) before the reaction ends,
//   so the refusal meets it and none starts a Play afterwards. A close request is not refused:
//   the backend calls TForm::Close as it comes.
// - After every event it handles, the backend says where the native keyboard focus is, with
//   NoteNativeFocus (NativeFocus.h).

// What changed on a control since its peer was made.
enum class TPeerChange {
  Enabled,    // Enabled (a peer greys itself if it or any enclosing control is disabled)
  Selection,  // ItemIndex or Checked
};

class TControlPeer {
 public:
  virtual ~TControlPeer() = default;
  virtual void Update(TPeerChange change) = 0;
  // Takes the native keyboard focus (a radio group: onto its selected button).
  virtual void Focus() = 0;
};

class TFormPeer : public TControlPeer {
 public:
  // Maps the window, placed as the form's Position says, and raises it.
  virtual void Show() = 0;
  virtual void Hide() = 0;
};
