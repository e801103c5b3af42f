// A farmer's answer to a due item: done or dismissed, kept in the document as a small entry of
// its own with a stable id, so that it survives restarts and a later merge of two copies. The
// farm writes it (`Farm.markDue`), as it makes every change.

export const DUE_STATES = ['done', 'dismissed', 'open'];

// Marks every key with `state`; one entry per key, updated in place when it exists.
export function markDue(farm, items, state) {
  return farm.markDue(items, state);
}
