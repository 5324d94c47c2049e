"""The thirteen shipped models, in slot order (which is also their resource order)."""

# (file name, role used by the training targets)
SLOTS = [
    ("model-00-gold-grit-plus.snmodel", "gold_grit"),
    ("model-01-gold-grit-plus-tone6.snmodel", "gold_grit_tone6"),
    ("model-02-british-head.snmodel", "british_head"),
    ("model-03-515-v30-rig.snmodel", "rig_515_v30"),
    ("model-04-515-blue.snmodel", "blue_515"),
    ("model-05-515-red.snmodel", "red_515"),
    ("model-06-crunch-lab.snmodel", "crunch_lab"),
    ("model-07-mega-boogie-4-rig.snmodel", "mega_boogie_rig"),
    ("model-08-slow-1000-lead-rig.snmodel", "slow_1000_rig"),
    ("model-09-sexi-super-lead.snmodel", "sexi_super_lead"),
    ("model-10-green-trail-9.snmodel", "green_trail"),
    ("model-11-sun-drive-1.snmodel", "sun_drive"),
    ("model-12-soft-squeeze.snmodel", "soft_squeeze"),
]


def slot_of(role):
    """The slot whose training targets play the role."""
    return [i for i, (_, r) in enumerate(SLOTS) if r == role][0]


def image_description(role):
    """The text in the header of every image made for the role."""
    return f"Vevudurur {slot_of(role):02d} {role}"
