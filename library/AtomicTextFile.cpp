#include "library/AtomicTextFile.h"

bool replaceFileWithTextAtomically (const juce::File& target, const juce::String& text, const char* lineEnd)
{
    juce::MemoryOutputStream bytes;
    bytes.writeText (text, false, false, lineEnd);

    juce::TemporaryFile temporary (target);
    {
        juce::FileOutputStream out (temporary.getFile());
        if (! out.openedOk())
            return false;
        const bool taken = out.write (bytes.getData(), bytes.getDataSize());
        out.flush();
        if (! taken || out.getStatus().failed())
            return false;
    }
    // The stream reports a failed write but not a short one (a full disk takes part of the
    // buffer); the size on disk tells.
    if (temporary.getFile().getSize() != (juce::int64) bytes.getDataSize())
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}
