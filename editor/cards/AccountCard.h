#pragma once

#include "cloud/Connection.h"
#include "editor/ToolCard.h"

namespace editorCards
{
// The cloud account's card: sign in with Google, sign out, or cancel a sign-in waiting for
// the browser. It never touches the network: its buttons post requests to the connection,
// and it redraws from a copy of the connection's status, which the editor's timer asks for
// while the card is shown.
class AccountCard : public ToolCard
{
public:
    void initialise (vevudururCloud::Connection& connectionToShow);
    // Reads the connection's status now and shows it.
    void refresh();
    // Shows a status as refresh does; the screenshot tool uses it to picture each state.
    void showStatus (const vevudururCloud::Connection::Status&);
    void resized() override;

    juce::Label heading, accountLine;
    juce::TextButton signInButton { "Sign in with Google" }, signOutButton { "Sign out" },
        cancelButton { "Cancel sign-in" };

private:
    vevudururCloud::Connection* connection = nullptr;
};
} // namespace editorCards
