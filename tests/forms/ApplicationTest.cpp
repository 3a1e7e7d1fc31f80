/*
 * Tests the forms layer's application object: the text of its error box and how DeliverUserEvent
 * hands an Exception thrown by a handler to Application->OnException while letting other
 * exceptions pass. It also checks that user events arriving while an earlier reaction or its error
 * box is still running are refused, and how CreateForm picks and releases the main form.
 * Application is one shared object, so the fixtures install their OnException hook in the
 * constructor and remove it in the destructor. StaleRequests builds a small window whose controls
 * receive the refused requests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"
#include "platform/forms/StdCtrls.h"
#include "platform/sysutils.h"

namespace {

TEST(ApplicationTest, ErrorBoxTextEndsWithOneFullStop) {
  struct Case {
    const char* message;
    const char* text;
  };
  // A full stop is added unless the message already ends in '.' or the ideographic '。'. An empty
  // message becomes ".", and a blank after '。' means the stop is no longer last, so one is added.
  for (Case c :
       {Case{"Cannot create file", "Cannot create file."}, Case{"Access denied.", "Access denied."},
        Case{"", "."}, Case{"Zeile 1\nZeile 2", "Zeile 1\nZeile 2."},
        // The system's reason on a Japanese Windows ends with the ideographic stop.
        Case{"C:\\ゲーム\\corvanta.ini に書き込めません: アクセスが拒否されました。",
             "C:\\ゲーム\\corvanta.ini に書き込めません: アクセスが拒否されました。"},
        // Other sentence ends, and a stop that is not the last character, are no stop.
        Case{"Is it there?", "Is it there?."}, Case{"a.b.c", "a.b.c."},
        Case{"ゲーム。 ", "ゲーム。 ."}}) {
    EXPECT_EQ(ErrorBoxText(Exception(c.message)), c.text) << c.message;
  }
}

// Thrown by a handler to show that types derived from Exception reach OnException too.
class DerivedError : public Exception {
 public:
  using Exception::Exception;
};

class ApplicationEvents : public testing::Test {
 protected:
  ApplicationEvents() {
    // Records each error the application handles by its message; the sender must be Application
    // itself.
    Application->OnException = [this](TObject* sender, const Exception& error) {
      EXPECT_EQ(sender, Application);
      shown.push_back(error.Message());
    };
  }
  // The hook captures this fixture, so it is removed before the fixture goes; otherwise later
  // tests would call into a destroyed object.
  ~ApplicationEvents() override { Application->OnException = nullptr; }
  std::vector<std::string> shown;
};

TEST_F(ApplicationEvents, ExceptionFromAHandlerIsHandedToTheApplicationAndDispatchGoesOn) {
  TCheckBox box(nullptr);
  box.OnClick = [](TObject*) { throw DerivedError("Cannot write corvanta.ini"); };
  DeliverUserEvent([&] { box.UserClick(); });
  // The click toggles the box before OnClick runs, so the state stays changed although the handler
  // threw.
  EXPECT_TRUE(box.Checked()) << "the state changed before the handler ran";
  // A second event after the failure is still dispatched, so both throws reach OnException.
  DeliverUserEvent([&] { box.UserClick(); });
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Cannot write corvanta.ini", "Cannot write corvanta.ini"}));
}

TEST_F(ApplicationEvents, OtherExceptionsAreNotTheDispatchsBusiness) {
  // Only Exception and the types derived from it are caught; anything else leaves
  // DeliverUserEvent, and nothing is shown.
  EXPECT_THROW(DeliverUserEvent([] { throw std::runtime_error("not ours"); }), std::runtime_error);
  EXPECT_TRUE(shown.empty());
}

// A Play waits for its game inside the click's reaction, and the error box waits inside it too:
// that span is what makes an action asked for meanwhile stale.
TEST_F(ApplicationEvents, UserEventRunsUntilItsReactionAndItsErrorBoxAreDone) {
  std::vector<bool> seen;
  Application->OnException = [&](TObject*, const Exception&) {
    seen.push_back(UserEventRunning());
  };
  TCheckBox box(nullptr);
  box.OnClick = [&](TObject*) {
    seen.push_back(UserEventRunning());
    // Throws only when the click has just checked the box, which the first click does. The handler
    // and the error hook therefore record once each, both while the event counts as running.
    if (box.Checked()) throw Exception("Cannot write corvanta.ini");
  };
  EXPECT_FALSE(UserEventRunning());
  // DeliverUserEvent reports true for an event it delivered, even when the handler failed.
  EXPECT_TRUE(DeliverUserEvent([&] { box.UserClick(); }));
  EXPECT_FALSE(UserEventRunning()) << "after a handler that failed";
  EXPECT_THROW(DeliverUserEvent([] { throw std::runtime_error("not ours"); }), std::runtime_error);
  EXPECT_FALSE(UserEventRunning()) << "after an exception that left the dispatch";
  EXPECT_EQ(seen, (std::vector<bool>{true, true}));
}

// The window of a Play in miniature: a button whose reaction is where the requests of others
// arrive (as the wait for the game delivers them), and every kind of control a request can go to.
class StaleRequests : public ApplicationEvents {
 protected:
  // List and group start at row 0, and handlers sit only on the box and the list, so
  // ExpectUnchanged can tell whether any request reached a control.
  StaleRequests() {
    list.Items().Assign({"Alien Syndrome", "Golden Axe", "Shinobi"});
    list.SetItemIndex(0);
    group.Items().Assign({"320 x 240", "400 x 300", "640 x 480"});
    group.SetItemIndex(0);
    box.OnClick = [this](TObject*) { ++handled; };
    list.OnClick = [this](TObject*) { ++handled; };
    list.OnDblClick = [this](TObject*) { ++handled; };
  }

  // Holds a label for failure messages and the action that asks one control for something.
  struct TRequest {
    const char* what;
    std::function<void(StaleRequests&)> ask;
  };
  static std::vector<TRequest> Requests() {
    return {
        {"a press", [](StaleRequests& t) { t.play.UserClick(); }},
        {"a double-click", [](StaleRequests& t) { t.list.UserDoubleClick(); }},
        {"a row picked", [](StaleRequests& t) { t.list.UserSelect(2); }},
        {"a box clicked", [](StaleRequests& t) { t.box.UserClick(); }},
        {"a radio button picked", [](StaleRequests& t) { t.group.UserSelect(2); }},
    };
  }
  // Nothing has changed since construction, and no handler has run but the first press's.
  void ExpectUnchanged(const char* what) const {
    EXPECT_EQ(handled, 0) << what;
    EXPECT_EQ(list.ItemIndex(), 0) << what;
    EXPECT_FALSE(box.Checked()) << what;
    EXPECT_EQ(group.ItemIndex(), 0) << what;
  }

  TButton play{nullptr};
  TListBox list{nullptr};
  TCheckBox box{nullptr};
  TRadioGroup group{nullptr};
  // plays counts runs of the play button's handler; handled counts runs of the other controls'
  // handlers.
  int plays = 0, handled = 0;
};

TEST_F(StaleRequests, NoRequestRunsOrChangesAnythingWhileAReactionRuns) {
  for (const TRequest& request : Requests()) {
    bool delivered = true;
    // Each request is asked for from inside the press's reaction, where DeliverUserEvent must
    // refuse it and give false.
    play.OnClick = [&](TObject*) {
      ++plays;
      delivered = DeliverUserEvent([&] { request.ask(*this); });
    };
    EXPECT_TRUE(DeliverUserEvent([&] { play.UserClick(); }));
    EXPECT_FALSE(delivered) << request.what;
    // If the press request were delivered, it would run play's handler again, so a single play
    // shows it was not.
    EXPECT_EQ(plays, 1) << request.what;
    ExpectUnchanged(request.what);
    // Only plays is reset for the next request; handled and the controls need no reset, since
    // ExpectUnchanged has just shown them untouched.
    plays = 0;
  }
}

TEST_F(StaleRequests, NoRequestRunsOrChangesAnythingWhileAnErrorBoxIsShown) {
  play.OnClick = [](TObject*) { throw Exception("Cannot write corvanta.ini"); };
  for (const TRequest& request : Requests()) {
    bool delivered = true;
    // The request is asked for from the error hook, which runs while the press's event is still in
    // progress.
    Application->OnException = [&](TObject*, const Exception&) {
      delivered = DeliverUserEvent([&] { request.ask(*this); });
    };
    DeliverUserEvent([&] { play.UserClick(); });
    EXPECT_FALSE(delivered) << request.what;
    ExpectUnchanged(request.what);
  }
}

TEST_F(StaleRequests, OnceTheReactionIsOverRequestsCountAgain) {
  play.OnClick = [&](TObject*) { ++plays; };
  // The reaction is over before the requests are asked for, so each is delivered, and the press
  // among them brings plays to 2.
  DeliverUserEvent([&] { play.UserClick(); });
  for (const TRequest& request : Requests())
    EXPECT_TRUE(DeliverUserEvent([&] { request.ask(*this); })) << request.what;
  EXPECT_EQ(plays, 2);
  EXPECT_EQ(handled, 3);  // the double-click, the row, the box (the group has no handler)
  EXPECT_EQ(list.ItemIndex(), 2);
  EXPECT_TRUE(box.Checked());
  EXPECT_EQ(group.ItemIndex(), 2);
}

class ThrowingForm : public TForm {
 public:
  // The throw comes after a child control exists, so the test covers a form that fails partway
  // through its constructor.
  explicit ThrowingForm(TComponent* owner) : TForm(owner) {
    new TButton(this);  // released again as the construction unwinds
    throw Exception("Cannot open the settings");
  }
};

TEST(ApplicationTest, FailedCreateFormLeavesTheReferenceAndNoMainForm) {
  ThrowingForm* form = nullptr;
  // CreateForm lets the exception through and leaves the reference null, with no main form and
  // nothing left owned by Application.
  EXPECT_THROW(Application->CreateForm(form), Exception);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST(ApplicationTest, FirstFormCreatedIsTheMainFormAndRunReleasesTheForms) {
  TForm* main = nullptr;
  TForm* other = nullptr;
  // The first form created becomes the main form and is owned by Application.
  Application->CreateForm(main);
  Application->CreateForm(other);
  EXPECT_EQ(Application->MainForm(), main);
  EXPECT_EQ(main->Owner(), Application);
  // Run releases every form Application owns and forgets the main form, as the checks after it
  // show.
  Application->Run();  // headless: nothing to wait for
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST(ApplicationTest, ReleasingTheMainFormForgetsIt) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  // Deleting the main form directly must clear Application's reference, or MainForm would be left
  // pointing at a freed form.
  delete main;
  EXPECT_EQ(Application->MainForm(), nullptr);
}

}  // namespace
