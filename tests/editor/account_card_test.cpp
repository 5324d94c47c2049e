// The account card in the editor, driven as a player would against the stand-in account
// service of the cloud tests, with the test's browser launcher playing the player's browser.
#include "cloud/support/CloudTestBench.h"
#include "editor/HarmosineEditor.h"

#include <gtest/gtest.h>

#include <memory>

using vevudururCloud::Connection;
using namespace cloudTest;

namespace
{
const juce::Colour labelText { 0xffedf1f3 };
const juce::Colour connectedHeading { 0xff68d7c8 };

class AccountCardTest : public StandInServiceTest
{
protected:
    void SetUp() override
    {
        StandInServiceTest::SetUp();
        if (HasFatalFailure())
            return;
        editor = std::make_unique<HarmosineEditor> (processor);
    }

    void TearDown() override
    {
        editor = nullptr;
        StandInServiceTest::TearDown();
    }

    static void click (juce::Button& button)
    {
        button.triggerClick();
        pumpMessages (10);
    }

    // Waits for the connection to reach a state, then lets the editor's timer show it.
    void tickWhen (const std::function<bool (const Connection::Status&)>& done, int timeoutMs = serviceWaitMs)
    {
        waitForStatus (processor.connection, done, timeoutMs);
        editor->timerCallback();
    }

    static auto idle() { return [] (const Connection::Status& s) { return ! s.busy; }; }

    // What the player sees: the two lines and which buttons are offered (and usable).
    struct Shown
    {
        juce::String heading, line;
        bool signIn, signInEnabled, signOut, signOutEnabled, cancel;
    };

    Shown shown() const
    {
        const auto& c = editor->accountCard;
        return { c.heading.getText(), c.accountLine.getText(), c.signInButton.isVisible(), c.signInButton.isEnabled(),
                 c.signOutButton.isVisible(), c.signOutButton.isEnabled(), c.cancelButton.isVisible() };
    }

    static void expectShown (const Shown& actual, const Shown& expected, const char* when)
    {
        EXPECT_EQ (actual.heading, expected.heading) << when;
        EXPECT_EQ (actual.line, expected.line) << when;
        EXPECT_EQ (actual.signIn, expected.signIn) << when;
        if (expected.signIn)
        {
            EXPECT_EQ (actual.signInEnabled, expected.signInEnabled) << when;
        }
        EXPECT_EQ (actual.signOut, expected.signOut) << when;
        if (expected.signOut)
        {
            EXPECT_EQ (actual.signOutEnabled, expected.signOutEnabled) << when;
        }
        EXPECT_EQ (actual.cancel, expected.cancel) << when;
    }

    // Pixels of exactly this colour drawn in the heading's place.
    int headingPixelsOf (juce::Colour colour) const
    {
        auto& card = editor->accountCard;
        const auto image = card.createComponentSnapshot (card.getLocalBounds());
        const auto area = card.heading.getBounds();
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getARGB() == colour.getARGB() ? 1 : 0;
        return count;
    }

    void signIn()
    {
        click (editor->accountCard.signInButton);
        tickWhen (idle());
        ASSERT_TRUE (processor.connection.getStatus().signedIn) << processor.connection.getStatus().accountMessage;
    }

    static constexpr const char* welcome = "Welcome to Vevudurur";
    static constexpr const char* pendingText = "Finish signing in in your browser.";
    static constexpr const char* email = "player@example.com";

    juce::ScopedJuceInitialiser_GUI gui;
    HarmosineProcessor processor;
    std::unique_ptr<HarmosineEditor> editor;
};
} // namespace

TEST_F (AccountCardTest, OpeningTheCardChecksTheServiceAndColoursTheHeading)
{
    const juce::String firstMessage = Connection::Status().accountMessage;
    const struct
    {
        const char* what;
        bool serviceUp;
        juce::Colour heading;
    } cases[] = {
        { "a ready service", true, connectedHeading },
        { "no service", false, labelText },
    };
    for (const auto& c : cases)
    {
        if (! c.serviceUp)
            useService (deadServiceBase());
        const auto checks = service->requestsTo ("/health").size();
        click (editor->accountButton);
        ASSERT_TRUE (editor->accountCard.isVisible()) << c.what;
        EXPECT_EQ (editor->accountCard.title, "ACCOUNT");
        // The check is under way: the card shows it at once, with sign-in held back.
        EXPECT_TRUE (processor.connection.getStatus().busy) << c.what;
        expectShown (shown(), { welcome, firstMessage, true, false, false, false, false }, c.what);

        tickWhen (idle());
        expectShown (shown(), { welcome, firstMessage, true, true, false, false, false }, c.what);
        EXPECT_EQ (editor->accountCard.heading.findColour (juce::Label::textColourId), c.heading) << c.what;
        EXPECT_GT (headingPixelsOf (c.heading), 50) << c.what;
        EXPECT_EQ (service->requestsTo ("/health").size(), checks + (c.serviceUp ? 1 : 0)) << c.what;

        click (editor->accountButton); // closes the card again
        EXPECT_FALSE (editor->accountCard.isVisible()) << c.what;
    }
}

TEST_F (AccountCardTest, SignInCancelledThenCompletedThenSignedOut)
{
    click (editor->accountButton);
    tickWhen (idle());

    // A browser that never comes back: the sign-in waits until the player cancels it.
    TestHome::get().chooseBrowser ("none");
    click (editor->accountCard.signInButton);
    expectShown (shown(), { welcome, pendingText, false, false, false, false, true }, "sign-in started");
    ASSERT_TRUE (TestHome::get().waitForOpenedUrl (serviceWaitMs).isNotEmpty());
    editor->timerCallback();
    EXPECT_TRUE (processor.connection.getStatus().busy);
    EXPECT_TRUE (editor->accountCard.cancelButton.isEnabled());
    expectShown (shown(), { welcome, pendingText, false, false, false, false, true }, "waiting for the browser");

    click (editor->accountCard.cancelButton);
    tickWhen (idle(), 2000);
    expectShown (shown(), { welcome, "Sign-in cancelled.", true, true, false, false, false }, "cancelled");

    // A real browser follows the authorisation redirect back to the program.
    TestHome::get().chooseBrowser ("chromium");
    signIn();
    expectShown (shown(), { "Your account", email, false, false, true, true, false }, "signed in");
    EXPECT_EQ (editor->accountCard.heading.findColour (juce::Label::textColourId), connectedHeading);

    // The session token is never on screen.
    const auto me = service->requestsTo ("/v1/me");
    ASSERT_FALSE (me.isEmpty());
    const auto token = bearerOf (me.getFirst());
    ASSERT_TRUE (token.isNotEmpty());
    for (auto* child : editor->accountCard.getChildren())
    {
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_FALSE (label->getText().contains (token));
        }
        if (auto* button = dynamic_cast<juce::Button*> (child))
        {
            EXPECT_FALSE (button->getButtonText().contains (token));
        }
    }

    click (editor->accountCard.signOutButton);
    expectShown (shown(), { welcome, "Signing out...", true, false, false, false, false }, "signing out");
    tickWhen (idle());
    expectShown (shown(), { welcome, "Signed out.", true, true, false, false, false }, "signed out");
    EXPECT_TRUE (service->revokedTokens().contains (token));
}

TEST_F (AccountCardTest, SessionCheckedOnOpeningAndExpiredOnTheMinuteCheck)
{
    click (editor->accountButton);
    tickWhen (idle());
    signIn();

    // Opening the card again checks the service and the session; sign-out waits for them.
    click (editor->accountButton);
    ASSERT_FALSE (editor->accountCard.isVisible());
    const auto sessionChecks = service->requestsTo ("/v1/me").size();
    click (editor->accountButton);
    expectShown (shown(), { "Your account", email, false, false, true, false, false }, "checking while signed in");
    tickWhen (idle());
    expectShown (shown(), { "Your account", email, false, false, true, true, false }, "checked while signed in");
    EXPECT_EQ (service->requestsTo ("/v1/me").size(), sessionChecks + 1);

    // The minute's check, shortened here; the wait after the next request takes it up.
    vevudururCloud::ConnectionTestAccess::setSessionCheckInterval (processor.connection, 300);
    click (editor->accountButton);
    click (editor->accountButton);
    tickWhen (idle());
    ASSERT_TRUE (processor.connection.getStatus().signedIn);
    service->control ("{\"me\": \"expired-401\"}");
    tickWhen ([] (const Connection::Status& s) { return ! s.signedIn && ! s.busy; }, 5000);
    expectShown (shown(), { welcome, "Your session expired. Sign in again.", true, true, false, false, false }, "expired");
}
