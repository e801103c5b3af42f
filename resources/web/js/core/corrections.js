import { withoutKeys } from '../rules/objects.js';

// A corrected weight is a new record, and the one it corrects stays in the document marked as
// replaced (and deleted, so that no list shows it): gains then follow the correction, and the
// history of what was typed is kept for a later merge of two copies.
export function correctWeight(farm, record, fields) {
  const { id, animalId } = record;
  const kept = withoutKeys(record, ['id', 'animalId', 'createdAt', 'updatedAt', 'deleted']);
  const fresh = { ...kept, ...fields, type: 'weight', photoIds: [...(record.photoIds || [])] };
  const added = farm.addRecords(fresh, [animalId]);
  if (!added.ok) return added;
  const correction = added.records[0];
  farm.updateRecord(id, { supersededBy: correction.id, deleted: true, deletedAt: farm.nowIso() });
  return { ok: true, record: correction };
}
