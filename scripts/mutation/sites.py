"""Where a source file can be mutated: one Site per operator occurrence.

Only code is mutated: comments, string and character literals are masked out
first, preprocessor lines are skipped, and the spacing that clang-format gives
a binary operator (` < `, ` && `) tells a comparison from a template's angle
brackets, `->`, `<<` and `>>`, and `&&` from an rvalue reference.
"""

from __future__ import annotations

import re
from dataclasses import dataclass


@dataclass(frozen=True)
class Site:
    path: str  # relative to the repository's root
    line: int  # 1-based
    column: int  # 0-based offset of the replaced text in the line
    original: str  # the replaced text
    replacement: str
    operator: str  # the mutation's kind, e.g. "comparison"
    line_text: str  # the whole original line, without its newline
    context: str = ""  # the nearest line above with code on it, stripped: tells identical lines apart

    @property
    def mutated_line(self) -> str:
        end = self.column + len(self.original)
        return self.line_text[: self.column] + self.replacement + self.line_text[end:]

    def describe(self) -> str:
        return f"{self.path}:{self.line}: {self.line_text.strip()}  ->  {self.mutated_line.strip()}"


def mask_code(text: str) -> str:
    """The text with every comment and literal replaced by spaces (newlines kept)."""
    out = list(text)
    i, n = 0, len(text)

    def blank(start: int, end: int) -> None:
        for k in range(start, end):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            blank(i, end)
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            blank(i, end)
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not _word_char(text[i - 1])):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2 : open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            blank(i, end)
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no character literal.
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            k = i + 1
            while k < n and text[k] != c and text[k] != "\n":
                k += 2 if text[k] == "\\" else 1
            blank(i, min(k + 1, n))
            i = k + 1
        else:
            i += 1
    return "".join(out)


def _word_char(c: str) -> bool:
    return c.isalnum() or c == "_"


# Each comparison goes to its neighbour and to its negation.
COMPARISONS = {
    "<": ["<=", ">="],
    "<=": ["<", ">"],
    ">": [">=", "<="],
    ">=": [">", "<"],
    "==": ["!="],
    "!=": ["=="],
}
LOGIC = {"&&": "||", "||": "&&"}

_binary = re.compile(r"(?<= )(<=|>=|==|!=|<|>|&&|\|\|)(?= )")
_plus_minus_one = re.compile(r"(?<= )([+-]) 1(?![\w.'])")
_negation = re.compile(r"(?<![\w)\]!])!(?!=)")
_boolean = re.compile(r"\b(true|false)\b")
# A statement that is only a call: `f(...);`, `obj.f(...);`, `p->f(...);`, `ns::f(...);`.
_call_statement = re.compile(r"^(\s*)((?:[A-Za-z_][\w]*(?:::|\.|->))*~?[A-Za-z_]\w*\(.*\));\s*$")
_not_calls = {"return", "throw", "delete", "sizeof", "static_assert", "co_return", "co_yield", "Q_OBJECT"}
# A deleted call leaves the line's statement empty only where the previous line ended a statement or opened
# a block; after `x =` or a `,` it would change the syntax, not the behaviour.
_statement_end = re.compile(r"(?:[;{}:)]|\belse)\s*$")


def _balanced(code: str) -> bool:
    depth = 0
    for c in code:
        depth += c == "("
        depth -= c == ")"
        if depth < 0:
            return False
    return depth == 0


def find_sites(path: str, text: str) -> list[Site]:
    lines = text.split("\n")
    code_lines = mask_code(text).split("\n")
    sites: list[Site] = []
    previous_code = "{"
    previous_line = ""
    for number, (line, code) in enumerate(zip(lines, code_lines), start=1):
        stripped = code.strip()
        if not stripped:
            continue
        if stripped.startswith("#") or stripped.startswith("template"):
            previous_code = stripped
            previous_line = line.strip()
            continue

        def add(column: int, original: str, replacement: str, operator: str) -> None:
            sites.append(Site(path, number, column, original, replacement, operator, line, previous_line))

        for match in _binary.finditer(code):
            op = match.group(1)
            if op in LOGIC:
                add(match.start(), op, LOGIC[op], "logic")
            else:
                for replacement in COMPARISONS[op]:
                    add(match.start(), op, replacement, "comparison")
        for match in _plus_minus_one.finditer(code):
            sign = match.group(1)
            add(match.start(), f"{sign} 1", f"{'-' if sign == '+' else '+'} 1", "plus-minus-one")
        for match in _negation.finditer(code):
            add(match.start(), "!", "", "negation")
        for match in _boolean.finditer(code):
            word = match.group(1)
            add(match.start(), word, "false" if word == "true" else "true", "boolean")
        # In a header a member's declaration reads like a call.
        call = None if path.endswith(".h") else _call_statement.match(code)
        if call and _balanced(call.group(2)) and _statement_end.search(previous_code):
            head = re.match(r"~?[A-Za-z_]\w*", call.group(2)).group(0)
            if head not in _not_calls:
                start = len(call.group(1))
                add(start, line[start : len(code.rstrip())], "{}", "deleted-call")
        previous_code = stripped
        previous_line = line.strip()
    return sites
