#!/usr/bin/env python3
"""Checks the page's command names against the host's command table, both ways.

- Every command the page declares (the members of `interface CommandMap` in ui/src) or calls
  (`invoke('name'`) must be registered by the host (host/commands/*.cpp), or the call is refused.
- Every command the host registers must have a user: a string literal with its exact name in the
  page (ui/src), the end-to-end tests (e2e/), the terminal tool (cli/) or a C++ test of the host.

The host's names are read from its registrations: `table.addOnWorker("name", ...)`,
`addOnUiThread`, `addDeferred`, and calls of a file's own helper that forwards its `name` argument
to one of them (`addAction(table, "name", ...)`). A registration whose name this cannot read fails
the check, so a new way of registering cannot slip past it.

Usage: check_commands.py [SOURCE_DIR]; exits 1 naming each command that breaks a rule.
"""
import pathlib
import re
import sys

REGISTRATION = re.compile(r"\b(addOnWorker|addOnUiThread|addDeferred)\(\s*([^,]*),", re.MULTILINE)
FORWARDING_HELPER = re.compile(r"\b(\w+)\(\s*CommandTable&\s*\w+\s*,\s*std::string\s+(\w+)\s*,")
LITERAL = re.compile(r'^"([^"\\]+)"$')
COMMAND_MAP = re.compile(r"interface\s+CommandMap\s*\{")
MEMBER = re.compile(r"^\s*['\"]?([A-Za-z0-9_:|-]+)['\"]?\??\s*:", re.MULTILINE)
INVOKE = re.compile(r"\binvoke\(\s*['\"]([^'\"]+)['\"]")
SCRIPT_SUFFIXES = (".ts", ".tsx", ".js", ".mjs")


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def host_commands(commands_dir):
    """Maps each registered name to the file that registers it; raises on an unreadable one."""
    names = {}
    for path in sorted(commands_dir.glob("*.cpp")):
        text = path.read_text(encoding="utf-8")
        helpers = {match.group(1): match.group(2) for match in FORWARDING_HELPER.finditer(text)}
        for match in REGISTRATION.finditer(text):
            argument = match.group(2).strip()
            literal = LITERAL.match(argument)
            if literal:
                names[literal.group(1)] = path.name
            elif not any(re.fullmatch(rf"(std::move\()?{name}\)?", argument) for name in helpers.values()):
                raise SystemExit(f"{path}:{line_of(text, match.start())}: cannot read the command name {argument}")
        for helper in helpers:
            for call in re.finditer(rf"\b{helper}\(\s*\w+\s*,\s*\"([^\"]+)\"", text):
                names[call.group(1)] = path.name
    return names


def block_after(text, start):
    """The text between the brace that ends at `start` and its matching closing brace."""
    depth = 1
    for index in range(start, len(text)):
        depth += {"{": 1, "}": -1}.get(text[index], 0)
        if depth == 0:
            return text[start:index]
    return text[start:]


def top_level_members(block):
    members, depth = [], 0
    for line in block.splitlines():
        if depth == 0:
            match = MEMBER.match(line)
            if match:
                members.append(match.group(1))
        depth += line.count("{") - line.count("}")
    return members


def page_commands(ui_src):
    """Maps each command the page declares or calls to the file that names it."""
    names = {}
    for path in sorted(ui_src.rglob("*")):
        if path.suffix not in SCRIPT_SUFFIXES or ".test." in path.name:
            continue
        text = path.read_text(encoding="utf-8")
        for match in COMMAND_MAP.finditer(text):
            for name in top_level_members(block_after(text, match.end())):
                names.setdefault(name, path)
        for match in INVOKE.finditer(text):
            names.setdefault(match.group(1), path)
    return names


def user_sources(source_dir):
    for folder, suffixes in (("ui/src", SCRIPT_SUFFIXES), ("e2e", SCRIPT_SUFFIXES), ("cli", (".cpp", ".h"))):
        for path in sorted((source_dir / folder).rglob("*")):
            if path.suffix in suffixes and "node_modules" not in path.parts:
                yield path
    yield from sorted((source_dir / "host").rglob("*_test.cpp"))


def used_names(source_dir):
    literals = set()
    for path in user_sources(source_dir):
        literals.update(re.findall(r"['\"`]([a-z][a-z0-9_:|-]*)['\"`]", path.read_text(encoding="utf-8")))
    return literals


def main():
    source_dir = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    host = host_commands(source_dir / "host" / "commands")
    page = page_commands(source_dir / "ui" / "src")
    used = used_names(source_dir)
    problems = [
        f"{path.relative_to(source_dir)}: the page names the command {name}, which the host does not register"
        for name, path in sorted(page.items())
        if name not in host
    ]
    problems += [
        f"host/commands/{file}: the host registers the command {name}, which nothing calls"
        for name, file in sorted(host.items())
        if name not in used
    ]
    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(page)} page commands are registered; all {len(host)} host commands have callers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
