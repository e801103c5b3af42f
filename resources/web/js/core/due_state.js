// A farmer's answer to a due item: done or dismissed, kept in the document as a small entry of
// its own with a stable id, so that it survives restarts and a later merge of two copies.
import { newId } from '../rules/ids.js';

export const DUE_STATES = ['done', 'dismissed', 'open'];

// Marks every key with `state`; one entry per key, updated in place when it exists.
export function markDue(farm, items, state) {
  if (!DUE_STATES.includes(state) || !items.length || farm.lockedReason) return;
  const doc = farm.doc;
  if (!Array.isArray(doc.dueStates)) doc.dueStates = [];
  const byKey = new Map(doc.dueStates.filter((s) => s && typeof s.key === 'string').map((s) => [s.key, s]));
  const at = farm.nowIso();
  for (const item of items) {
    const entry = byKey.get(item.key);
    if (entry) {
      Object.assign(entry, { state, at, dueDate: item.date });
    } else {
      const animalId = item.animalId || null;
      doc.dueStates.push({ id: newId('d'), key: item.key, state, at, dueDate: item.date, animalId });
    }
  }
  farm.changed({ kind: 'due' });
}
