// The choices of a select over the farm's places, groups or medicines.

// Those still in use, after `noneLabel` (no choice).
export function listOptions(items, noneLabel) {
  return [['', noneLabel], ...items.filter((x) => !x.archived).map((x) => [x.id, x.name])];
}
