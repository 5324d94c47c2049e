#include "processor/HarmosineProcessor.h"

namespace
{
// Only library tones carry marks. The index is checked, not clamped, so a stray index never
// marks the last row.
bool canBeFavorite (int tone)
{
    return tone >= 0 && tone < toneCount && isLibraryTone (tone);
}
} // namespace

bool HarmosineProcessor::isFavoriteTone (int tone) const
{
    return canBeFavorite (tone) && favorites.contains (favoriteKey (tone));
}

bool HarmosineProcessor::setFavoriteTone (int tone, bool favorite)
{
    if (! canBeFavorite (tone))
        return false;
    if (favorites.setFavorite (favoriteKey (tone), favorite))
        return true;
    setStatusText (favorites.getLastError());
    return false;
}
