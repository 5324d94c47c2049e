#pragma once

#include "editor/ToolCard.h"

namespace editorCards
{
// The cloud account's card: shown and hidden by the editor's account button; its status
// rows come from the cloud connection's published state.
class AccountCard : public ToolCard
{
};
} // namespace editorCards
