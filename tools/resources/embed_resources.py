#!/usr/bin/env python3
"""Compile the resource inventory into the sources of the vev_resources library.

The inventory lists every shipped file in table order, one entry a line:

    res <path>        a committed file, <path> relative to the resources directory
    art <file>        a file the artwork target writes into the artwork directory
    res-glob <glob>   committed files matching <glob>, in byte order of their names
    art-manifest      every file of the artwork manifest, in its order

Blank lines and lines starting with "#" are ignored.

Outputs (each rewritten only when its text changes, so an unchanged inventory
rebuilds nothing):
    VevudururResources.h    the constants, the two name tables and the lookup
    VevudururResources.cpp  the name tables, the sorted hash index and the lookup
    VevudururResources.S    the bytes, pulled in with .incbin, and each resource's
                            pointer and size constant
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
        "// Data and size of the resource called name; null and size 0 when there is none.",
        "const char* findEmbeddedResource (const char* name, int& size) noexcept;",
        "",
    ]
    lines += ["// Per resource: its data, its byte count, and the bytes themselves as an array, whose",
              "// address is a constant expression (for tables that must be constant-initialised).", ""]
    for file_name, _, _ in entries:
        name = resource_name(file_name)
        lines.append("extern const char* const %s;" % name)
        lines.append("extern const int %sSize;" % name)
        lines.append("extern const char %sBytes[];" % name)
    lines += ["} // namespace %s" % NAMESPACE, ""]
    return "\n".join(lines)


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
        "",
        "namespace %s" % NAMESPACE,
        "{",
        "const char* const embeddedResourceNames[embeddedResourceCount] = {",
    ]
    lines += ["    %s," % c_string(n) for n in names]
    lines += ["};", "", "const char* const embeddedResourceFiles[embeddedResourceCount] = {"]
    lines += ["    %s," % c_string(f) for f, _, _ in entries]
    lines += ["};", "", "namespace", "{",
              "// Hashes in ascending order and the table position each belongs to.",
              "constexpr std::uint32_t sortedHashes[] = {"]
    lines += ["    %du," % name_hash(names[k]) for k in index]
    lines += ["    0u // keeps the array non-empty", "};",
              "constexpr short sortedPositions[] = {"]
    lines += ["    %d," % k for k in index]
    lines += ["    -1", "};", "} // namespace", ""]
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
        "    const int position = sortedPositions[hit - sortedHashes];",
        "    if (std::strcmp (name, embeddedResourceNames[position]) != 0)",
        "        return nullptr;",
        "",
        "    size = vevudurur_resource_sizes[position];",
        "    return vevudurur_resource_data[position];",
        "}",
        "} // namespace %s" % NAMESPACE,
        "",
    ]
    return "\n".join(lines)


def asm_path(path):
    return path.replace("\\", "\\\\").replace('"', '\\"')


def assembly_text(entries, present):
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
        "    .section .rodata.vevudurur_resources,\"a\"",
    ]
    for k, (file_name, path, _) in enumerate(entries):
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
    lines += ["", "    .balign 4", "    .globl vevudurur_resource_sizes", "    .hidden vevudurur_resource_sizes",
              "vevudurur_resource_sizes:"]
    lines += ["    .long vev_resource_%d_end - vev_resource_%d_begin" % (k, k) for k in range(len(entries))]
    for k, (file_name, _, _) in enumerate(entries):
        symbol = mangled(resource_name(file_name) + "Size")
        lines += ["    .globl %s" % symbol, '    .type %s, "object"' % symbol, "    .size %s, 4" % symbol,
                  "%s:" % symbol, "    .long vev_resource_%d_end - vev_resource_%d_begin" % (k, k)]
    lines += ["", "    .section .data.rel.ro.vevudurur_resources,\"aw\"", "    .balign VEV_POINTER_ALIGN",
              "    .globl vevudurur_resource_data", "    .hidden vevudurur_resource_data",
              "vevudurur_resource_data:"]
    lines += ["    VEV_POINTER vev_resource_%d_begin" % k for k in range(len(entries))]
    for k, (file_name, _, _) in enumerate(entries):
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
    write_if_changed(os.path.join(args.out_dir, "VevudururResources.S"), assembly_text(entries, present))
    for list_name, wanted in (("committed-files.txt", "res"), ("artwork-files.txt", "art")):
        write_if_changed(os.path.join(args.out_dir, list_name),
                         "".join(os.path.abspath(p) + "\n" for (_, p, origin), there in zip(entries, present)
                                 if there and origin == wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
