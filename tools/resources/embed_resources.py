#!/usr/bin/env python3
"""Compile the resource inventory into the sources of the two resource libraries.

The inventory lists every shipped file in table order, one entry a line:

    res <path>        a committed file, <path> relative to the resources directory
    art <file>        a file the artwork target writes into the artwork directory
    res-glob <glob>   committed files matching <glob>, in byte order of their names
    art-manifest      every file of the artwork manifest, in its order

Blank lines and lines starting with "#" are ignored.

The output is split in two: the committed files (what the engine reads) and the
artwork (what only the editor shows), so that a program without the editor carries
no pictures and needs no painter. The name tables and the lookup cover every
resource; the lookup finds a picture only in a program that links the artwork,
and misses it elsewhere.

Outputs (each rewritten only when its text changes, so an unchanged inventory
rebuilds nothing):
    VevudururResources.h    the committed files' constants, the two name tables and
                            the lookup
    VevudururResources.cpp  the name tables, the sorted hash index and the lookup
    VevudururResources.S    the committed files' bytes, pulled in with .incbin, and
                            each one's pointer and size constant
    VevudururArtwork.h      the artwork's constants
    VevudururArtwork.S      the artwork's bytes and constants
    committed-files.txt     the committed files embedded, one path a line
    artwork-files.txt       the artwork files embedded, one path a line

Fails when two resource names share a hash, since the lookup finds an entry by
its hash first.
"""

import argparse
import glob
import os
import re
import sys

NAMESPACE = "VevudururResources"
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class InventoryError(Exception):
    pass


def resource_name(file_name):
    return file_name.replace("-", "").replace(".", "_")


def name_hash(name):
    """h = h * 31 + b over the UTF-8 bytes, each taken as a signed char, modulo 2^32."""
    h = 0
    for b in name.encode("utf-8"):
        h = (h * 31 + (b - 256 if b >= 128 else b)) & 0xFFFFFFFF
    return h


def mangled(name):
    """Itanium C++ ABI name of a variable VevudururResources::<name>."""
    return "_ZN%d%s%d%sE" % (len(NAMESPACE), NAMESPACE, len(name), name)


def read_lines(path):
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if text and not text.startswith("#"):
                yield number, text


def read_inventory(args):
    """Returns a list of (file name, absolute path, origin) in table order."""
    entries = []
    for number, text in read_lines(args.inventory):
        where = "%s:%d" % (args.inventory, number)
        origin, _, rest = text.partition(" ")
        rest = rest.strip()
        if origin == "res" and rest:
            entries.append((os.path.basename(rest), os.path.join(args.resources_dir, rest), "res"))
        elif origin == "art" and rest:
            entries.append((rest, os.path.join(args.artwork_dir, rest), "art"))
        elif origin == "res-glob" and rest:
            matches = sorted(glob.glob(os.path.join(args.resources_dir, rest)))
            if not matches and not args.allow_missing:
                raise InventoryError("%s: no file matches %s" % (where, rest))
            entries += [(os.path.basename(m), m, "res") for m in matches]
        elif origin == "art-manifest" and not rest:
            if args.artwork_manifest and os.path.isfile(args.artwork_manifest):
                entries += [(f, os.path.join(args.artwork_dir, f), "art")
                            for _, f in read_lines(args.artwork_manifest)]
            elif not args.allow_missing:
                raise InventoryError("%s: the artwork manifest %s does not exist"
                                     % (where, args.artwork_manifest))
        else:
            raise InventoryError("%s: cannot read entry '%s'" % (where, text))
    return entries


def check_entries(entries):
    seen_names, seen_hashes = {}, {}
    all_names = {resource_name(f) for f, _, _ in entries}
    for file_name, _, _ in entries:
        name = resource_name(file_name)
        if not IDENTIFIER.match(name):
            raise InventoryError("resource name '%s' (from '%s') is not an identifier" % (name, file_name))
        if name in seen_names:
            raise InventoryError("'%s' and '%s' give the same resource name '%s'"
                                 % (seen_names[name], file_name, name))
        for symbol in (name + "Size", name + "Bytes"):
            if symbol in all_names:
                raise InventoryError("resource name '%s' clashes with a constant of '%s'" % (symbol, file_name))
        h = name_hash(name)
        if h in seen_hashes:
            raise InventoryError("hash clash: \"%s\" and \"%s\" both hash to %d"
                                 % (seen_hashes[h], name, h))
        seen_names[name] = file_name
        seen_hashes[h] = name


def c_string(text):
    out = []
    for b in text.encode("utf-8"):
        c = chr(b)
        if c in "\\\"":
            out.append("\\" + c)
        elif 32 <= b < 127 and c != "?":
            out.append(c)
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def constant_lines(entries):
    lines = ["// Per resource: its data, its byte count, and the bytes themselves as an array, whose",
             "// address is a constant expression (for tables that must be constant-initialised).", ""]
    for file_name, _, _ in entries:
        name = resource_name(file_name)
        lines.append("extern const char* const %s;" % name)
        lines.append("extern const int %sSize;" % name)
        lines.append("extern const char %sBytes[];" % name)
    return lines


def header_text(entries):
    lines = [
        "// Generated from the resource inventory; do not edit.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace %s" % NAMESPACE,
        "{",
        "constexpr int embeddedResourceCount = %d;" % len(entries),
        "",
        "// Resource names and shipped file names, entry k of one belonging to entry k of the other.",
        "extern const char* const embeddedResourceNames[embeddedResourceCount];",
        "extern const char* const embeddedResourceFiles[embeddedResourceCount];",
        "",
        "// The hash the index is keyed on: h = h * 31 + b over the name's bytes as signed chars.",
        "std::uint32_t hashResourceName (const char* name) noexcept;",
        "",
        "// Data and size of the resource called name; null and size 0 when there is none, and for",
        "// artwork in a program that does not link it.",
        "const char* findEmbeddedResource (const char* name, int& size) noexcept;",
        "",
        "// The artwork's constants are in VevudururArtwork.h, for the editor's side only.",
    ]
    lines += constant_lines([e for e in entries if e[2] == "res"])
    lines += ["} // namespace %s" % NAMESPACE, ""]
    return "\n".join(lines)


def artwork_header_text(entries):
    lines = [
        "// Generated from the resource inventory; do not edit.",
        "#pragma once",
        "",
        '#include "VevudururResources.h"',
        "",
        "namespace %s" % NAMESPACE,
        "{",
    ]
    lines += constant_lines([e for e in entries if e[2] == "art"])
    lines += ["} // namespace %s" % NAMESPACE, ""]
    return "\n".join(lines)


def slots(entries):
    """Each entry's place within its own library's data table."""
    counts = {"res": 0, "art": 0}
    out = []
    for _, _, origin in entries:
        out.append(counts[origin])
        counts[origin] += 1
    return out


def source_text(entries):
    names = [resource_name(f) for f, _, _ in entries]
    index = sorted(range(len(names)), key=lambda k: name_hash(names[k]))
    lines = [
        "// Generated from the resource inventory; do not edit.",
        '#include "VevudururResources.h"',
        "",
        "#include <algorithm>",
        "#include <cstring>",
        "",
        'extern "C" const char* const vevudurur_resource_data[];',
        'extern "C" const int vevudurur_resource_sizes[];',
        "// Weak: a program without the artwork library has no pictures, and these are null.",
        'extern "C" const char* const vevudurur_artwork_data[] __attribute__ ((weak));',
        'extern "C" const int vevudurur_artwork_sizes[] __attribute__ ((weak));',
        "",
        "namespace %s" % NAMESPACE,
        "{",
        "const char* const embeddedResourceNames[embeddedResourceCount] = {",
    ]
    lines += ["    %s," % c_string(n) for n in names]
    lines += ["};", "", "const char* const embeddedResourceFiles[embeddedResourceCount] = {"]
    lines += ["    %s," % c_string(f) for f, _, _ in entries]
    lines += ["};", "", "namespace", "{",
              "// Hashes in ascending order; entry k of sortedEntries belongs to hash k.",
              "constexpr std::uint32_t sortedHashes[] = {"]
    lines += ["    %du," % name_hash(names[k]) for k in index]
    lines += ["    0u // keeps the array non-empty", "};", "",
              "// Per hash: the table position, the place in its library's data table, and whether",
              "// that library is the artwork.",
              "struct Entry", "{", "    short position, slot;", "    bool artwork;", "};",
              "constexpr Entry sortedEntries[] = {"]
    slot = slots(entries)
    lines += ["    { %d, %d, %s }," % (k, slot[k], "true" if entries[k][2] == "art" else "false") for k in index]
    lines += ["    { -1, -1, false }", "};", "} // namespace", ""]
    lines += [
        "std::uint32_t hashResourceName (const char* name) noexcept",
        "{",
        "    std::uint32_t h = 0;",
        "    for (; name != nullptr && *name != 0; ++name)",
        "        h = h * 31u + static_cast<std::uint32_t> (static_cast<signed char> (*name));",
        "    return h;",
        "}",
        "",
        "const char* findEmbeddedResource (const char* name, int& size) noexcept",
        "{",
        "    size = 0;",
        "    if (name == nullptr || *name == 0)",
        "        return nullptr;",
        "",
        "    const auto h = hashResourceName (name);",
        "    const auto* end = sortedHashes + embeddedResourceCount;",
        "    const auto* hit = std::lower_bound (sortedHashes, end, h);",
        "    if (hit == end || *hit != h)",
        "        return nullptr;",
        "",
        "    // An equal hash alone is not proof: an unknown name can collide with a shipped one.",
        "    const auto& entry = sortedEntries[hit - sortedHashes];",
        "    if (std::strcmp (name, embeddedResourceNames[entry.position]) != 0)",
        "        return nullptr;",
        "",
        "    if (! entry.artwork)",
        "    {",
        "        size = vevudurur_resource_sizes[entry.slot];",
        "        return vevudurur_resource_data[entry.slot];",
        "    }",
        "    if (vevudurur_artwork_data == nullptr || vevudurur_artwork_sizes == nullptr)",
        "        return nullptr;",
        "    size = vevudurur_artwork_sizes[entry.slot];",
        "    return vevudurur_artwork_data[entry.slot];",
        "}",
        "} // namespace %s" % NAMESPACE,
        "",
    ]
    return "\n".join(lines)


def asm_path(path):
    return path.replace("\\", "\\\\").replace('"', '\\"')


def assembly_text(entries, present, origin, table, hidden):
    """The bytes of the entries of one origin, with their constants and the tables named table."""
    chosen = [(k, e) for k, e in enumerate(entries) if e[2] == origin]
    lines = [
        "/* Generated from the resource inventory; do not edit. */",
        "#if __SIZEOF_POINTER__ == 8",
        "#define VEV_POINTER .quad",
        "#define VEV_POINTER_ALIGN 8",
        "#else",
        "#define VEV_POINTER .long",
        "#define VEV_POINTER_ALIGN 4",
        "#endif",
        "",
        "    .section .rodata.%s,\"a\"" % table,
    ]
    for k, (file_name, path, _) in chosen:
        lines.append("    .balign 16")
        symbol = mangled(resource_name(file_name) + "Bytes")
        lines += ["    .globl %s" % symbol, '    .type %s, "object"' % symbol]
        lines.append("vev_resource_%d_begin:" % k)
        lines.append("%s:" % symbol)
        if present[k]:
            lines.append('    .incbin "%s"' % asm_path(os.path.abspath(path)))
        lines.append("vev_resource_%d_end:" % k)
        # A terminating zero outside the counted size, so no text reader can run off the end.
        lines.append("    .byte 0")
    visibility = ["    .hidden %s_sizes" % table] if hidden else []
    lines += ["", "    .balign 4", "    .globl %s_sizes" % table] + visibility + ["%s_sizes:" % table]
    lines += ["    .long vev_resource_%d_end - vev_resource_%d_begin" % (k, k) for k, _ in chosen]
    for k, (file_name, _, _) in chosen:
        symbol = mangled(resource_name(file_name) + "Size")
        lines += ["    .globl %s" % symbol, '    .type %s, "object"' % symbol, "    .size %s, 4" % symbol,
                  "%s:" % symbol, "    .long vev_resource_%d_end - vev_resource_%d_begin" % (k, k)]
    visibility = ["    .hidden %s_data" % table] if hidden else []
    lines += ["", "    .section .data.rel.ro.%s,\"aw\"" % table, "    .balign VEV_POINTER_ALIGN",
              "    .globl %s_data" % table] + visibility + ["%s_data:" % table]
    lines += ["    VEV_POINTER vev_resource_%d_begin" % k for k, _ in chosen]
    for k, (file_name, _, _) in chosen:
        symbol = mangled(resource_name(file_name))
        lines += ["    .globl %s" % symbol, '    .type %s, "object"' % symbol,
                  "    .size %s, VEV_POINTER_ALIGN" % symbol,
                  "%s:" % symbol, "    VEV_POINTER vev_resource_%d_begin" % k]
    lines += ["", '    .section .note.GNU-stack,"",%progbits', ""]
    return "\n".join(lines)


def write_if_changed(path, text):
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--inventory", required=True)
    parser.add_argument("--resources-dir", required=True)
    parser.add_argument("--artwork-dir", default="")
    parser.add_argument("--artwork-manifest", default="")
    parser.add_argument("--artwork-pending", action="store_true",
                        help="the artwork target does not exist yet: artwork entries are empty")
    parser.add_argument("--allow-missing", action="store_true",
                        help="embed absent files as empty resources instead of failing")
    parser.add_argument("--expect-count", type=int, default=0)
    parser.add_argument("--out-dir", required=True)
    args = parser.parse_args()

    try:
        entries = read_inventory(args)
        check_entries(entries)
        present = []
        missing = []
        for file_name, path, origin in entries:
            there = not args.artwork_pending if origin == "art" else os.path.isfile(path)
            present.append(there)
            if not there:
                missing.append(file_name)
        if missing and not args.allow_missing:
            raise InventoryError("%d resources are missing, first %s" % (len(missing), ", ".join(missing[:5])))
        if args.expect_count and len(entries) != args.expect_count and not args.allow_missing:
            raise InventoryError("the inventory holds %d resources, not %d" % (len(entries), args.expect_count))
    except (InventoryError, OSError) as error:
        print("embed_resources: error: %s" % error, file=sys.stderr)
        return 1

    if missing:
        print("embed_resources: warning: %d of %d resources are not there yet and are embedded empty"
              % (len(missing), len(entries)), file=sys.stderr)
    if args.expect_count and len(entries) != args.expect_count:
        print("embed_resources: warning: %d resources instead of %d" % (len(entries), args.expect_count),
              file=sys.stderr)

    os.makedirs(args.out_dir, exist_ok=True)
    write_if_changed(os.path.join(args.out_dir, "VevudururResources.h"), header_text(entries))
    write_if_changed(os.path.join(args.out_dir, "VevudururResources.cpp"), source_text(entries))
    write_if_changed(os.path.join(args.out_dir, "VevudururResources.S"),
                     assembly_text(entries, present, "res", "vevudurur_resource", hidden=True))
    write_if_changed(os.path.join(args.out_dir, "VevudururArtwork.h"), artwork_header_text(entries))
    # The artwork's tables stay visible: the lookup reaches them through a weak reference.
    write_if_changed(os.path.join(args.out_dir, "VevudururArtwork.S"),
                     assembly_text(entries, present, "art", "vevudurur_artwork", hidden=False))
    for list_name, wanted in (("committed-files.txt", "res"), ("artwork-files.txt", "art")):
        write_if_changed(os.path.join(args.out_dir, list_name),
                         "".join(os.path.abspath(p) + "\n" for (_, p, origin), there in zip(entries, present)
                                 if there and origin == wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
