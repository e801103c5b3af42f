// Choosing animals in a list the way file managers do: a click toggles one, a shift-click sets
// every animal from the last one clicked to this one as this one becomes, so a mob of 244 in a
// sorted list is two clicks.

// The selection after a click on `id` in the list `orderedIds`; `anchorId` is the last clicked.
export function clickSelection(orderedIds, selected, anchorId, id, { range = false } = {}) {
  const next = new Set(selected);
  const on = !selected.has(id);
  const from = range && anchorId ? orderedIds.indexOf(anchorId) : -1;
  const to = orderedIds.indexOf(id);
  if (from < 0 || to < 0) {
    if (on) next.add(id); else next.delete(id);
    return next;
  }
  for (const x of orderedIds.slice(Math.min(from, to), Math.max(from, to) + 1)) {
    if (on) next.add(x); else next.delete(x);
  }
  return next;
}
