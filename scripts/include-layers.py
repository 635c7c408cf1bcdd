#!/usr/bin/env python3
"""Checks that every file includes only headers of the layers it stands on.

The layers are the build's own libraries and their links, as CMake reports them: the target graph that
scripts/layer-graph.sh draws (its Graphviz file) and CMake's file API (each target's sources and include
paths). A library stands on the libraries it links itself, publicly or privately, and nothing else: a
header of a library above it, beside it or reached only through another library is not its to include,
since the layers in between may change without it. An executable (the program, a test, a benchmark)
stands on everything it links, directly or not. A header belongs to the library that compiles a source of
the same name, otherwise to the library with the most sources in its folder or the nearest one above it;
headers that belong to no library (a test's helpers) are checked as part of each target that includes them,
and no library includes one that sits beside an executable's sources.

Usage: include-layers.py BUILD_DIR TARGETS_DOT SOURCE_DIR
Prints one line per include that breaks the rule and exits with 1 if there is any.
"""
import glob
import json
import os
import re
import sys

build_dir, dot_file, source_dir = sys.argv[1:4]
source_dir = os.path.realpath(source_dir)
reply = os.path.join(build_dir, ".cmake", "api", "v1", "reply")
LIBRARY_TYPES = {"STATIC_LIBRARY", "SHARED_LIBRARY", "OBJECT_LIBRARY", "MODULE_LIBRARY", "INTERFACE_LIBRARY"}


def in_tree(path):
    """The path relative to the source tree, or None for a file outside it (the system's, generated)."""
    full = os.path.realpath(path if os.path.isabs(path) else os.path.join(source_dir, path))
    if not full.startswith(source_dir + os.sep) or not os.path.isfile(full):
        return None
    build = os.path.realpath(build_dir)
    return None if full.startswith(build + os.sep) else os.path.relpath(full, source_dir)


targets = {}  # name -> (type, [sources], [include directories])
index = json.load(open(glob.glob(os.path.join(reply, "codemodel-v2-*.json"))[0], encoding="utf-8"))
for entry in index["configurations"][0]["targets"]:
    target = json.load(open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8"))
    if target["type"] == "UTILITY":
        continue
    sources = [p for p in (in_tree(s["path"]) for s in target.get("sources", []) if not s.get("isGenerated")) if p]
    includes = []
    for group in target.get("compileGroups", []):
        for include in group.get("includes", []):
            if not include.get("isSystem") and include["path"] not in includes:
                includes.append(include["path"])
    targets[target["name"]] = (target["type"], sources, includes)

labels, links = {}, {}
for line in open(dot_file, encoding="utf-8"):
    node = re.match(r'\s*"(node\d+)" \[ label = "([^"\\]+)', line)
    if node:
        labels[node.group(1)] = node.group(2)
        continue
    edge = re.match(r'\s*"(node\d+)" -> "(node\d+)"\s*(\[ style = (\w+) \])?', line)
    # Dashed edges are interface-only links: what a target hands on to its users, not what it uses itself.
    if edge and edge.group(4) != "dashed":
        links.setdefault(edge.group(1), set()).add(edge.group(2))
direct = {labels[a]: {labels[b] for b in bs} for a, bs in links.items()}


def reachable(name):
    seen, stack = set(), [name]
    while stack:
        for used in direct.get(stack.pop(), ()):
            if used not in seen:
                seen.add(used)
                stack.append(used)
    return seen


def is_library(name):
    return targets[name][0] in LIBRARY_TYPES


compiled_by, sources_in, program_folders = {}, {}, set()
for name, (_, sources, _) in targets.items():
    if not is_library(name):
        program_folders.update(os.path.dirname(s) for s in sources)
        continue
    for source in sources:
        compiled_by.setdefault(source, name)
        folder = sources_in.setdefault(os.path.dirname(source), {})
        folder[name] = folder.get(name, 0) + 1


def library_of(path):
    if path in compiled_by:
        return compiled_by[path]
    stem = os.path.splitext(path)[0]
    for extension in (".cpp", ".c", ".cc"):
        if stem + extension in compiled_by:
            return compiled_by[stem + extension]
    folder = os.path.dirname(path)
    while True:
        if folder in sources_in:
            counts = sources_in[folder]
            return max(sorted(counts), key=counts.get)
        if not folder:
            return None
        folder = os.path.dirname(folder)


INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')


def included(path, include_dirs):
    """(line number, include text, file in the tree) for each quoted include of `path` found in the tree."""
    with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            for folder in [os.path.join(source_dir, os.path.dirname(path))] + include_dirs:
                found = in_tree(os.path.join(folder, match.group(1)))
                if found:
                    yield number, match.group(1), found
                    break


violations = {}
for name, (_, sources, include_dirs) in sorted(targets.items()):
    library = is_library(name)
    allowed = {name} | (direct.get(name, set()) if library else reachable(name))
    start = [s for s in sources if s.endswith((".h", ".hpp", ".cpp", ".cc", ".c"))]
    if library:
        # The library's own headers, used by its sources or not.
        for folder in {os.path.dirname(s) for s in sources}:
            for header in glob.glob(os.path.join(source_dir, folder, "*.h")):
                relative = os.path.relpath(header, source_dir)
                if library_of(relative) == name:
                    start.append(relative)
    seen, queue = set(start), list(start)
    while queue:
        path = queue.pop()
        for number, text, header in included(path, include_dirs):
            owner = library_of(header)
            if owner is None and library and os.path.dirname(header) in program_folders:
                owner = "a program or test"
            if owner is not None and owner != name:
                if owner not in allowed:
                    violations.setdefault((path, number), (text, owner, set()))[2].add(name)
            elif header not in seen:
                seen.add(header)
                queue.append(header)

for (path, number), (text, owner, users) in sorted(violations.items()):
    print(f'{path}:{number}: includes "{text}" of {owner}, which {", ".join(sorted(users))} does not link')
sys.exit(1 if violations else 0)
