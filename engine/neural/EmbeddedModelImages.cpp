/*
 * Pairs each model resource compiled into the program with its size, as pointers to the embedded
 * bytes rather than copies.
 */
#include "engine/neural/ModelBank.h"

#include "VevudururResources.h"

ModelBank::Images ModelBank::embeddedImages()
{
    namespace r = VevudururResources;
    // A negative size would turn into a huge unsigned one, so it becomes 0 before the conversion.
    auto image = [] (const char* data, int size) { return Image { data, size > 0 ? std::size_t (size) : 0 }; };
    // Position is the slot number that pedalSlotFor and ampSlotFor return, so reordering entries
    // puts a different model behind an amp or pedal type. Amp type 3, for example, uses slot 5,
    // the sixth entry.
    return { image (r::model00goldgritplus_snmodel, r::model00goldgritplus_snmodelSize),
             image (r::model01goldgritplustone6_snmodel, r::model01goldgritplustone6_snmodelSize),
             image (r::model02britishhead_snmodel, r::model02britishhead_snmodelSize),
             image (r::model03515v30rig_snmodel, r::model03515v30rig_snmodelSize),
             image (r::model04515blue_snmodel, r::model04515blue_snmodelSize),
             image (r::model05515red_snmodel, r::model05515red_snmodelSize),
             image (r::model06crunchlab_snmodel, r::model06crunchlab_snmodelSize),
             image (r::model07megaboogie4rig_snmodel, r::model07megaboogie4rig_snmodelSize),
             image (r::model08slow1000leadrig_snmodel, r::model08slow1000leadrig_snmodelSize),
             image (r::model09sexisuperlead_snmodel, r::model09sexisuperlead_snmodelSize),
             image (r::model10greentrail9_snmodel, r::model10greentrail9_snmodelSize),
             image (r::model11sundrive1_snmodel, r::model11sundrive1_snmodelSize),
             image (r::model12softsqueeze_snmodel, r::model12softsqueeze_snmodelSize) };
}
