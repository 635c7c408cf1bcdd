"""A stratified sample: every file gets mutants in proportion to its sites, and at least one, so that a sample
anyone draws covers every file; a folder may be given a floor of its own."""

from __future__ import annotations

import random
from collections import defaultdict

from sites import Site


def _shares(weights: dict[str, int], total: int) -> dict[str, int]:
    """`total` split over the keys in proportion to their weights (largest remainder), each at least one and
    at most its weight."""
    quota = {key: 1 for key, weight in weights.items() if weight > 0}
    left = total - len(quota)
    whole = sum(weights.values())
    if left <= 0 or whole == 0:
        return quota
    exact = {key: left * weights[key] / whole for key in quota}
    for key in quota:
        quota[key] += int(exact[key])
    for key in sorted(quota, key=lambda k: (int(exact[k]) - exact[k], k))[: total - sum(quota.values())]:
        quota[key] += 1
    return {key: min(count, weights[key]) for key, count in quota.items()}


def _group(path: str, floors: dict[str, int]) -> str:
    """The deepest floored folder that holds the file, or "" for the rest."""
    holding = [folder for folder in floors if path.startswith(folder + "/")]
    return max(holding, key=len) if holding else ""


def stratified(sites: list[Site], count: int, rng: random.Random, floors: dict[str, int]) -> list[Site]:
    by_file: dict[str, list[Site]] = defaultdict(list)
    for site in sites:
        by_file[site.path].append(site)
    groups: dict[str, dict[str, int]] = defaultdict(dict)
    for path, found in by_file.items():
        groups[_group(path, floors)][path] = len(found)
    total = len(sites)
    # A floored folder gets its floor or its share, whichever is more; the rest of the sample goes to the others.
    targets = {g: max(floors[g], round(count * sum(groups[g].values()) / total)) for g in groups if g}
    if "" in groups:
        targets[""] = max(0, count - sum(targets.values()))
    chosen: list[Site] = []
    for group in sorted(groups):
        for path, quota in sorted(_shares(groups[group], targets[group]).items()):
            chosen.extend(rng.sample(by_file[path], quota))
    return sorted(chosen, key=lambda s: (s.path, s.line, s.column, s.replacement))
