#pragma once

#include "editor/ToolCard.h"

namespace editorCards
{
// The tuner's card; the editor's tuner step feeds it while it is shown. Its display is
// drawn on the frame once the tuner's own painting lands.
class TunerCard : public ToolCard
{
};
} // namespace editorCards
