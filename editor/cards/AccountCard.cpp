#include "editor/cards/AccountCard.h"

#include "editor/looks/EditorFont.h"

namespace editorCards
{
namespace
{
const juce::Colour labelText { 0xffedf1f3 };
const juce::Colour connectedHeading { 0xff68d7c8 };
} // namespace

void AccountCard::initialise (vevudururCloud::Connection& connectionToShow)
{
    connection = &connectionToShow;
    title = "ACCOUNT";
    for (auto* label : { &heading, &accountLine })
    {
        label->setColour (juce::Label::textColourId, labelText);
        label->setFont (editorFont (16.0f));
        label->setJustificationType (juce::Justification::topLeft);
        addAndMakeVisible (*label);
    }
    heading.setFont (editorFont (28.0f, juce::Font::bold));
    // The longest failure texts wrap onto the line's second row instead of being squeezed.
    accountLine.setMinimumHorizontalScale (1.0f);
    for (auto* button : { &signInButton, &signOutButton, &cancelButton })
        addAndMakeVisible (*button);

    signInButton.onClick = [this]
    {
        connection->beginSignIn();
        refresh();
    };
    signOutButton.onClick = [this]
    {
        connection->signOut();
        refresh();
    };
    // The thread reports how the cancelled sign-in ended; the next refresh shows it.
    cancelButton.onClick = [this] { connection->cancel(); };
    refresh();
}

void AccountCard::refresh()
{
    if (connection != nullptr)
        showStatus (connection->getStatus());
}

void AccountCard::showStatus (const vevudururCloud::Connection::Status& status)
{
    heading.setText (status.signedIn ? "Your account" : "Welcome to Vevudurur", juce::dontSendNotification);
    heading.setColour (juce::Label::textColourId, status.connected ? connectedHeading : labelText);

    signInButton.setVisible (! status.signedIn && ! status.signInPending);
    signInButton.setEnabled (! status.busy);
    signOutButton.setVisible (status.signedIn);
    signOutButton.setEnabled (! status.busy);
    // Always enabled: a sign-in waiting for the browser keeps the connection busy.
    cancelButton.setVisible (status.signInPending);

    const auto line = status.signedIn        ? status.email
                      : status.signInPending ? juce::String ("Finish signing in in your browser.")
                                             : status.accountMessage;
    accountLine.setText (line, juce::dontSendNotification);
}

void AccountCard::resized()
{
    heading.setBounds (40, 62, 480, 46);
    accountLine.setBounds (40, 116, 480, 44);
    // Never more than one of these two is visible, so they share a place.
    signInButton.setBounds (40, 168, 220, 42);
    signOutButton.setBounds (40, 168, 160, 42);
    cancelButton.setBounds (280, 168, 180, 42);
}
} // namespace editorCards
