// Renders the product artwork listed in manifest.txt into an output folder.
// Usage: vev_artwork_tool <manifest> <output folder>

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Hardware.h"

#include <atomic>
#include <iostream>
#include <map>
#include <thread>

namespace vevArt
{
// Turns images into file bytes and runs the whole rendering job. main collects the artwork
// entries, matches them one to one against the manifest, and only then lets up to eight threads
// render and write them. Every check comes before the output folder is created, so a mismatch
// leaves no partial output. The exit code is 2 for wrong usage, 1 for any other reported failure
// and 0 on success.
juce::MemoryBlock encodePng (const juce::Image& image, bool opaque)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    juce::PNGImageFormat png;
    png.writeImageToStream (opaque ? image.convertedToFormat (juce::Image::RGB) : image, stream);
    // The stream may grow the block beyond what was written; flushing trims it to the real length
    // before it is returned. If nothing was written the block ends up empty, which the worker
    // treats as a failure.
    stream.flush();
    return block;
}

juce::MemoryBlock encodeJpeg (const juce::Image& image, float quality)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    juce::JPEGImageFormat jpeg;
    // Quality runs from 0 to 1 and has to be set before the image is written.
    jpeg.setQuality (quality);
    jpeg.writeImageToStream (image, stream);
    stream.flush();
    return block;
}
} // namespace vevArt

namespace
{
// Glyphs load lazily and unguarded inside a typeface; load them all up front so the
// worker threads only ever read them.
void preloadGlyphs()
{
    // Covers the printable characters 32 to 126. Text outside this range, or a face missing from
    // the list below, is not preloaded.
    juce::String ascii;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        ascii += juce::String::charToString (c);
    for (auto face : { vevArt::Face::sans, vevArt::Face::sansBold, vevArt::Face::condensedBold,
                       vevArt::Face::serifBold, vevArt::Face::serifBoldItalic, vevArt::Face::monoBold })
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (vevArt::font (face, 20.0f), ascii, 0.0f, 0.0f);
        juce::Path outline;
        // The path is thrown away; building it is what makes the typeface fetch its outlines here,
        // on the main thread.
        glyphs.createPath (outline);
    }
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: vev_artwork_tool <manifest> <output folder>\n";
        return 2;
    }
    // getChildFile returns an absolute argument unchanged and resolves a relative one against the
    // working directory.
    const juce::File manifest (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File outputFolder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    if (! vevArt::fontsAvailable())
    {
        std::cerr << "vev_artwork_tool: the DejaVu fonts (fonts-dejavu-core, fonts-dejavu-extra) are missing\n";
        return 1;
    }

    vevArt::ArtworkList list;
    vevArt::addAmpFaces (list);
    vevArt::addAmpKnobs (list);
    vevArt::addCabinets (list);
    vevArt::addPedals (list);
    vevArt::addEffectPedals (list);
    vevArt::addMicrophones (list);
    vevArt::addBrandArtwork (list);

    // The map points into the list, so the list must be complete by now: a later push_back could
    // move the entries and leave these pointers dangling.
    std::map<juce::String, const vevArt::Artwork*> byName;
    for (auto& item : list)
        byName[item.fileName] = &item;

    juce::StringArray names;
    // A missing file loads as an empty string, which is why the message below covers both cases.
    names.addLines (manifest.loadFileAsString());
    names.trim();
    names.removeEmptyStrings();
    if (names.isEmpty())
    {
        std::cerr << "vev_artwork_tool: empty or missing manifest " << manifest.getFullPathName() << "\n";
        return 1;
    }

    std::vector<const vevArt::Artwork*> jobs;
    for (auto& name : names)
    {
        auto found = byName.find (name);
        if (found == byName.end())
        {
            std::cerr << "vev_artwork_tool: no painter for " << name << "\n";
            return 1;
        }
        jobs.push_back (found->second);
        // Erasing makes a name usable once. With A, B, A in the manifest the third lookup fails,
        // and whatever remains in the map afterwards was never listed.
        byName.erase (found);
    }
    for (auto& [name, item] : byName)
    {
        std::cerr << "vev_artwork_tool: " << name << " is painted but not listed in the manifest\n";
        return 1;
    }

    if (! outputFolder.createDirectory())
    {
        std::cerr << "vev_artwork_tool: cannot create " << outputFolder.getFullPathName() << "\n";
        return 1;
    }

    preloadGlyphs();

    std::atomic<size_t> nextJob { 0 };
    std::atomic<bool> failed { false };
    auto worker = [&]
    {
        // The atomic increment hands each index to exactly one worker. With three jobs and two
        // threads, 0, 1 and 2 are rendered, then 3 and 4 end the loops.
        for (size_t k = nextJob++; k < jobs.size(); k = nextJob++)
        {
            const auto bytes = jobs[k]->render();
            const auto target = outputFolder.getChildFile (jobs[k]->fileName);
            if (bytes.getSize() == 0 || ! target.replaceWithData (bytes.getData(), bytes.getSize()))
            {
                std::cerr << "vev_artwork_tool: failed to write " << target.getFullPathName() << "\n";
                // One failure does not stop the others; it only changes the exit code.
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, and the lower limit then still
    // gives one worker.
    const unsigned threadCount = juce::jlimit (1u, 8u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < threadCount; ++t)
        threads.emplace_back (worker);
    // The workers use main's locals by reference, and destroying an unjoined std::thread
    // terminates the program.
    for (auto& t : threads)
        t.join();

    return failed ? 1 : 0;
}
