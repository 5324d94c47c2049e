"""The song-tone library's texts: every song, part name and resource id, in table order.

This is the one source of the row texts. The tone table's C++ source, the profile documents,
the resource inventory and every JSON table that names a song or a part are generated from it
by make_content.py, so they cannot drift apart.

A part is (label, id part, extra) where label is the shown part name; unless it already holds a
" - " the generator appends a time range. "#" stands for a tone group, "#2" for a tone group of
the archive class (never listed). Extras: "synth" (listed synth tone), "superseded",
"transpose-1", "transpose-12", "fixed" (name used exactly as written).
"""

# Rows 0..7: single tones, each its own song; the id is one word. Row 7 shares row 0's profile.
SINGLES = [
    ("Crazy Locomotive", "Main riff", "Ironrail"),
    ("Velvet Ordnance - Midnight Foundry", "Verse crunch", "Foundry"),
    ("Cassia Rourke - Paper Lanterns", "Clean arpeggio", "Lanterns"),
    ("Grimhollow - Thrash Meridian", "Gallop riff", "Meridian"),
    ("The Lowland Static - Neon Harvest", "Chorus", "Harvest"),
    ("Ossian Vale - Cold Iron Psalm", "Lead", "Psalm"),
    ("Marigold Engine - Slow Burn Avenue", "Blues lead", "Avenue"),
    ("Redwater Choir - Salt Flats", "Rhythm", "Ironrail"),
]

# Rows 8..120: (song, id word, parts). Song order and sizes are the table's.
CATALOGUE_SONGS = [
    ("Harrow & Finch - Lanterns Over Kettle Bay", "KettleBay", ["Intro lead"]),
    ("Cold Kettle Yard - Ninety-Six Bitter Miles", "CKY_96", ["Main riff"]),
    ("Ossory Lane - Wolves of the Weir", "WolvesWeir", ["Clean 1", "Verse crunch"]),
    ("Brightwater Union - Rail Yard Hymn", "RailYardHymn", ["Intro", "Chorus"]),
    ("Tamsin Keel - Glass Horizon", "GlassHorizon", ["Solo"]),
    ("The Fathom Lights - Brine Cathedral", "BrineCathedral", ["Verse", "Chorus", "#", "#"]),
    ("Corran Vey - Ember Road", "EmberRoad", ["Main riff"]),
    ("Halcyon Drift - Static Bloom", "StaticBloom", ["Intro riff", "Pre-chorus", "#", "#"]),
    ("Iron Juniper - Northbound Freight", "Northbound", ["Riff", "#"]),
    ("Marlow Sisters - Velvet Undertaker", "VelvetUndertaker", ["Clean intro", "Heavy chorus", "#", "#", "#"]),
    ("Blackmoor Signal - Radio Hush Protocol", "RadioHush", ["Verse", "Chorus lead", "Outro", "#", "#", "#"]),
    ("Orla Finnegan - Tidewater", "Tidewater", ["#"]),
    ("Skyward Foundry - Chrome Cathedral", "ChromeCathedral", ["Rhythm"]),
    ("Delphine Arkwright - Lucky Seven Motel", "LuckySeven", ["Lead"]),
    ("Ashgrove - The Soldier's Lament", "SoldiersLament", ["#"]),
    ("Rookwood Assembly - Paper Crown", "PaperCrown", ["Crunch rhythm"]),
    ("Quill & Anvil - Midnight Parade", "MidnightParade", ["Intro", "Verse", "Solo", "#", "#2"]),
    ("Thornbury Electric - Hollow Moon Rising", "HollowMoon", ["Riff", "Verse", "Bridge", "Solo", "#", "#", "#", "#"]),
    ("Ferris Calloway - Dust Devil Waltz", "DustDevil", ["Intro", "Verse", "Solo"]),
    ("Kingfisher Avenue - Sodium Lights", "SodiumLights", ["Main riff"]),
    ("Wren Halloway - Seaglass", "Seaglass", ["Chorus clean", "Lead"]),
    ("Granite Psalter - Steel Orchard", "SteelOrchard", ["Intro", "Riff", "Solo", "#", "#", "#2"]),
    ("Luma Verrill - Satellite Lullaby", "Satellite",
     ["Intro", "Verse", "Pre-chorus", "Chorus", "Bridge", "Outro lead", "#", "#"]),
    ("Cobalt Ferry - Long Division of Harbours", "HarbourDivision", ["#", "#", "#", "Outro solo"]),
    ("Mercer Hollis - Cinder Boulevard", "Cinder", ["#", "#"]),
    ("The Parish Engines - Voltage Sermon", "VoltageSermon", ["#", "#", "#"]),
    ("Sorrel Dane - Winter Switchyard", "Switchyard", ["#", "#"]),
    ("Tinderbox Republic - Gasoline Choir", "GasolineChoir", ["Riff", "#", "#"]),
    ("Evander Quist - Slow Tide Motel", "SlowTide", ["Clean verse", "Solo", "#", "#2", "#", "#"]),
    ("Piper Lockwood - Ghost Train Shuffle", "GhostTrain", ["Slap intro", "Slap verse", "#", "#", "#"]),
    ("Harbinger Oak - Iron Tide", "IronTide", ["#", "#", "#"]),
    ("Calder Moss - Riverbed Static", "RiverbedStatic", ["Verse", "#", "#2", "#"]),
    ("Nightjar Collective - Magnesium Skies", "Magnesium", ["Intro", "Verse", "Chorus", "Solo", "#", "#"]),
    ("Bellweather - Fallen Orchard", "FallenOrchard", ["Intro", "Verse", "Chorus", "Solo", "#", "#"]),
    ("Prism Atlas - Neon Cartography", "NeonCartography", [("Synth lead", "SynthLead", "synth"),
                                                            ("Synth pad", "SynthPad", "synth")]),
]

# Rows 121..125: the live-cut family; rows 121..123 are one song whose first tone is the default.
LIVE_CUT_PREFIX = "Stagecut_"
LIVE_CUT = [
    ("Corvin Ashdale - Long Road to Marrow", "Electric — pre-solo", "ElectricPreSolo"),
    ("Corvin Ashdale - Long Road to Marrow", "Electric Solo — 5:01 onward", "ElectricSolo"),
    ("Corvin Ashdale - Long Road to Marrow", "Acoustic intro - 0:00-1:12", "AcousticIntro"),
    ("Maren Thistle - Open Country", "Rhythm - 0:18-1:02", "OpenCountry_Rhythm"),
    ("Juno Barrow - Backroad Radio", "Lead - 1:40-2:15", "BackroadRadio_Lead"),
]

# Row 126: a complete rig of its own, a semitone down.
OWN_RIG = ("Saltmarsh Kings - Lowtide Anthem", "Full song rig - 0:00-4:31", "SaltmarshAnthemRig")

# Rows 127..182: the 2026-10-18 import.
IMPORT_PREFIX = "Import20261018_"
IMPORT_SONGS = [
    ("Vireo Street - Concrete Garden", "ConcreteGarden",
     ["Intro", "Verse", "Pre-chorus", "Chorus", "Bridge", "Solo", "Outro"]),
    ("Ada Kestrel - Arcade Lights", "ArcadeLights",
     ["Intro", ("Synth hook", "SynthHook", "synth"), "Verse", "Chorus", "Solo", "Outro"]),
    ("Hollin Grey - Quarry Blues", "QuarryBlues", ["Intro", "Verse", "Turnaround", "Chorus", "Solo", "Outro"]),
    ("Stormcellar - Low End Cathedral", "LowEndCathedral",
     ["Intro", "Verse", "Chorus", "Bridge", "Solo", "Breakdown", ("Octave-down riff", "OctaveDownRiff", "transpose-12")]),
    ("Marsh Lantern - Willow Static", "WillowStatic", ["Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro"]),
    ("Fenwick Rhodes - Seven Mile Drift", "SevenMileDrift",
     ["Intro", "Verse", "Pre-chorus", "Chorus", "Bridge", "Solo", "Outro"]),
    ("Cresset Youth - Summer Shrapnel", "SummerShrapnel", ["Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro"]),
    ("Ilse Varga - Borrowed Thunder", "BorrowedThunder", ["Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro"]),
    ("Dunmore Relay - Cable Street", "CableStreet", ["Intro", "Verse", "Chorus", "Solo", "Outro"]),
]

# Rows 183..191 and 192..195: the second recordings.
ONE_V2_SONG = "Morrow Hale - Onefold - V2"
ONE_V2 = [
    ("Chorus riff 110-114 - 1:52-2:20", "Chorus"),
    ("Bridge 115-122 - 2:20-2:51", "Bridge"),
    ("Double-kick section - 2:51-3:20", "DoubleKick"),
    ("Breakdown - 3:20-3:52", "Breakdown"),
    ("Clean intro - 0:00-0:48", "CleanIntro"),
    ("Verse - 0:48-1:20", "Verse"),
    ("Acoustic interlude - 1:20-1:52", "Acoustic"),
    ("Solo - 3:52-4:38", "Solo"),
    ("Harmony Solo - 4:38-5:10", "HarmonySolo"),
]
TEEN_V2_SONG = "Glasshouse Youth - Static Hymn - V2"
TEEN_V2 = [
    ("Intro riff - 0:00-0:26", "IntroRiff"),
    ("Verse - 0:26-0:58", "Verse"),
    ("Chorus - 0:58-1:25", "Chorus"),
    ("Solo - 2:58-3:20", "Solo"),
]

# Rows 196..230: releases re-recorded through a direct-input fit; (song without " - DI", date, id word, parts).
DI_SONGS = [
    ("Ossory Lane - Wolves of the Weir", "20261021", "WolvesWeir",
     ["Intro", ("Guitar / track 8 - 1:26-1:47", "Track8", "fixed"), "Chorus", "Solo"]),
    ("Vireo Street - Concrete Garden", "20261022", "ConcreteGarden", ["Verse", "Chorus", "Solo"]),
    ("Hollin Grey - Quarry Blues", "20261022", "QuarryBlues", ["Intro", "Verse", "Solo"]),
    ("Nadia Corwen - Paper Satellites", "20261023", "PaperSatellites", ["Clean verse", "Chorus", "Lead"]),
    ("Bramblegate - Thunder Parish", "20261023", "ThunderParish", ["Riff", "Verse", "Solo"]),
    ("Ilse Varga - Borrowed Thunder", "20261024", "BorrowedThunder", ["Intro", "Chorus", "Solo"]),
    ("Kestrel Nine - Wildfire Telegraph", "20261025", "WildfireTelegraph",
     ["Intro riff", ("Lead break I - 2:02-2:31", "LeadBreak1", "fixed"),
      ("Lead break II - 3:40-4:05", "LeadBreak2", "fixed"), "Outro"]),
    ("Marsh Lantern - Willow Static", "20261026", "WillowStatic",
     ["Verse", "Chorus", ("Solo + sustain - 3:10-3:42", "SoloSustain", "fixed")]),
    ("Odile Sparrow - Harbour Lights", "20261027", "HarbourLights",
     [("2 / Verse riff - 0:40-1:05", "VerseRiff", "fixed"), "Lead"]),
    ("Greyhaven - Motorway Psalm", "20261028", "MotorwayPsalm", ["Riff", "Solo"]),
    ("Tamsin Keel - Glass Horizon", "20261029", "GlassHorizon", ["Intro", "Verse", "Solo"]),
    ("Stormcellar - Drop Tuned Heart", "20261030", "DropTunedHeart",
     [("Main riff", "MainRiff", "transpose-1"), ("Chorus", "Chorus", "transpose-1")]),
]

# A song title the catalogue once used for row 0's release; it is an alias of that release.
LOCOMOTIVE_ALIAS_SONG = "Ironrail Express - Crazy Locomotive (Live at Harrow Hall)"

# Release display titles and style captions, by release key.
RELEASES = {
    "Corvin Ashdale - Long Road to Marrow": ("Long Road to Marrow", "Seven-minute slow burn: glassy cleans into a fuzz-soaked solo"),
    "One": ("Onefold (Second Recording)", "Thrash epic: clean arpeggios, tight double-tracked riffs, harmony leads"),
    "Glasshouse Youth - Static Hymn": ("Static Hymn (Second Recording)", "Grunge anthem: chorus-drenched verse, wall-of-fuzz chorus"),
    "Ossory Lane - Wolves of the Weir": ("Wolves of the Weir", "Dark seventies doom: heavy, slow, down-tuned riffing"),
    "Vireo Street - Concrete Garden": ("Concrete Garden", "Alternative rock: jangly verses, big open chorus"),
    "Hollin Grey - Quarry Blues": ("Quarry Blues", "Electric blues: edge-of-break-up amp, expressive bends"),
    "Nadia Corwen - Paper Satellites": ("Paper Satellites", "Dream pop: shimmering cleans and a soaring lead"),
    "Bramblegate - Thunder Parish": ("Thunder Parish", "Stadium hard rock: crunchy riffs, wide solo"),
    "Ilse Varga - Borrowed Thunder": ("Borrowed Thunder", "Heavy blues-rock: fat humbucker tone with a cutting lead"),
    "Kestrel Nine - Wildfire Telegraph": ("Wildfire Telegraph", "Twin-lead metal: galloping riff, two solo breaks"),
    "Marsh Lantern - Willow Static": ("Willow Static", "Indie rock: driven rhythm, sustained singing solo"),
    "Odile Sparrow - Harbour Lights": ("Harbour Lights", "Soul-pop: clean funky rhythm and a smooth lead"),
    "Greyhaven - Motorway Psalm": ("Motorway Psalm", "Modern metal: tight low-end riff and a fast solo"),
    "Tamsin Keel - Glass Horizon": ("Glass Horizon", "Progressive rock: delay-washed lead over a clean bed"),
    "Stormcellar - Drop Tuned Heart": ("Drop Tuned Heart", "Sludge metal a semitone down: huge, thick and slow"),
}
