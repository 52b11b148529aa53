#!/usr/bin/env python3
"""Lists the game's type registrations by folder and namespace, and fails when a folder's code
registers a type that another folder declares, or calls another folder's register function.

A type belongs to the folder whose header declares it at namespace scope (for a nested type
`Outer::Inner`, the folder that declares `Outer`). Names declared in several folders are settled
by the headers the registering file includes. Only app/ calls every folder's register function.
`--list` prints every registration.
"""
import argparse
import os
import re
import sys
from collections import Counter, defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The engine is one folder here: it registers its own types in whatever module suits it.
ENGINE = "engine"

IDENT = re.compile(r"[A-Za-z_]\w*\Z")
TOKEN = re.compile(r"[A-Za-z_]\w*|::|\S")
CALL = re.compile(r"\bregister_(type|enum)\s*<")
ALIAS = re.compile(r"\busing\s+(\w+)\s*=\s*([\w:]+)\s*;")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
REGISTER_FN = re.compile(r"\bvoid\s+(register_\w+_types)\s*\(\s*\)\s*\{")
REGISTER_CALL = re.compile(r"\b(register_\w+_types)\s*\(\s*\)\s*;")


def strip_code(text):
    """Blanks comments, string and character literals, keeping every offset and line break."""
    blank = lambda s: re.sub(r"[^\n]", " ", s)
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + blank(text[i + 1:j - 1]) + c)
            i = j
            continue
        else:
            out.append(c)
            i += 1
            continue
        out.append(blank(text[i:j]))
        i = j
    return "".join(out)


def namespace_scope_types(text):
    """Names of the classes, structs, enums and aliases defined at namespace scope."""
    text = "\n".join(l for l in strip_code(text).split("\n") if not l.lstrip().startswith("#"))
    toks = TOKEN.findall(text)
    stack, names = [], set()
    i, n = 0, len(toks)
    at_namespace_scope = lambda: all(s == "ns" for s in stack)
    while i < n:
        t = toks[i]
        if t == "template" and i + 1 < n and toks[i + 1] == "<":
            depth, j = 0, i + 1
            while j < n:
                depth += {"<": 1, ">": -1}.get(toks[j], 0)
                if depth == 0:
                    break
                j += 1
            i = j + 1
            continue
        if t == "namespace":
            j = i + 1
            while j < n and toks[j] not in ("{", ";", "="):
                j += 1
            if j < n and toks[j] == "{":
                stack.append("ns")
            i = j + 1
            continue
        if t in ("class", "struct", "union", "enum"):
            j = i + 1
            if t == "enum" and j < n and toks[j] in ("class", "struct"):
                j += 1
            name = toks[j] if j < n and IDENT.match(toks[j]) else None
            k = j + 1
            while k < n and toks[k] not in ("{", ";", "(", ")", "="):
                k += 1
            if name and k < n and toks[k] == "{":
                if at_namespace_scope():
                    names.add(name)
                stack.append("class")
                i = k + 1
                continue
            i = j
            continue
        if t == "using" and i + 2 < n and toks[i + 2] == "=" and IDENT.match(toks[i + 1]):
            if at_namespace_scope():
                names.add(toks[i + 1])
        elif t == "{":
            stack.append("block")
        elif t == "}" and stack:
            stack.pop()
        i += 1
    return names


def game_folders():
    """The folders the build compiles into the game, as CMakeLists.txt lists them."""
    m = re.search(r"set\(GAME_DIRS([^)]*)\)", read("CMakeLists.txt"))
    if not m:
        sys.exit("check_registrations: no GAME_DIRS in CMakeLists.txt")
    return [d for d in m.group(1).split() if os.path.isdir(os.path.join(ROOT, d))]


def sources(folder, exts):
    for base, dirs, files in os.walk(os.path.join(ROOT, folder)):
        dirs.sort()
        for f in sorted(files):
            if f.endswith(exts):
                yield os.path.relpath(os.path.join(base, f), ROOT)


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def template_argument(text, start):
    """The text between the '<' just before `start` and its matching '>'."""
    depth, i = 1, start
    while i < len(text) and depth:
        depth += {"<": 1, ">": -1}.get(text[i], 0)
        i += 1
    return text[start:i - 1].strip(), i


def registrations(path):
    """(line, C++ type as written with aliases resolved, qualified name) for each call in `path`."""
    raw = read(path)
    text = strip_code(raw)
    aliases = dict(ALIAS.findall(text))
    found = []
    for m in CALL.finditer(text):
        arg, end = template_argument(text, m.end())
        # strip_code blanked the name; the original text has it at the same offset.
        q = re.match(r'\s*\(\s*"([^"]*)"', raw[end:])
        first, _, rest = arg.partition("::")
        cxx = aliases.get(first, first) + ("::" + rest if rest else "")
        found.append((text.count("\n", 0, m.start()) + 1, cxx, q.group(1) if q else "?"))
    return found


def declaring_file(cxx, declared, includes, src, own_types):
    """The header (or `src` itself) that declares the outermost type of `cxx`, else an error."""
    for part in (p for p in cxx.split("::") if p):
        candidates = declared.get(part, set())
        if len(candidates) > 1:
            candidates = candidates & includes or candidates
        if len(candidates) == 1:
            return next(iter(candidates)), None
        if candidates:
            return None, "is declared in several headers: " + ", ".join(sorted(candidates))
        if part in own_types:
            return src, None
    return None, "no header declares it"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--list", action="store_true", help="print every registration")
    args = ap.parse_args()

    folders = game_folders()
    declared = defaultdict(set)  # name -> headers declaring it
    for folder in folders + [ENGINE]:
        for h in sources(folder, (".hpp", ".h")):
            for name in namespace_scope_types(read(h)):
                declared[name].add(h)

    defined_in = {}  # register function -> folder defining it
    for folder in folders:
        for src in sources(folder, (".cpp",)):
            for fn in REGISTER_FN.findall(strip_code(read(src))):
                defined_in[fn] = folder

    rows, problems = [], []
    for folder in folders + ["app"]:
        for src in sources(folder, (".cpp",)):
            code = strip_code(read(src))
            if folder != "app":
                for m in REGISTER_CALL.finditer(code):
                    owner = defined_in.get(m.group(1), folder)
                    if owner != folder:
                        line = code.count("\n", 0, m.start()) + 1
                        problems.append(f"{src}:{line}: calls {m.group(1)}, a register function of {owner}/")
            regs = registrations(src)
            if not regs:
                continue
            includes = set(INCLUDE.findall(read(src)))
            own_types = namespace_scope_types(read(src))
            for line, cxx, qualified in regs:
                where = f"{src}:{line}"
                header, error = declaring_file(cxx, declared, includes, src, own_types)
                if error:
                    problems.append(f"{where}: {qualified} ({cxx}) {error}")
                    continue
                rows.append((folder, qualified, header, where))
                if header.split("/")[0] != folder:
                    problems.append(f"{where}: {qualified} ({cxx}) is declared in {header}")

    by_folder = defaultdict(Counter)
    for folder, qualified, *_ in rows:
        by_folder[folder][qualified.partition(".")[0]] += 1
    print("registrations by registering folder, then namespace:")
    for folder in sorted(by_folder):
        spread = ", ".join(f"{ns} {k}" for ns, k in sorted(by_folder[folder].items()))
        print(f"  {folder:10} {sum(by_folder[folder].values()):4}  ({spread})")
    if args.list:
        for folder, qualified, header, where in rows:
            print(f"  {where:40} {qualified:55} {header}")
    if problems:
        print(f"{len(problems)} registrations are not their own folder's ({len(rows)} in all):", file=sys.stderr)
        for p in problems:
            print("  " + p, file=sys.stderr)
        return 1
    print(f"{len(rows)} registrations, each in its own folder")
    return 0


if __name__ == "__main__":
    sys.exit(main())
