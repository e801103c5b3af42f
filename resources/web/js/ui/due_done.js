// "Done" on Today. A dose of a course, or a booster, is done by giving it: the button opens the
// dose's record prefilled from the dose before it, and saving it settles the item (the course
// then counts one dose more). Anything else is marked done.
import { markDue } from '../core/due_state.js';
import { openRecordForm } from './record_form.js';
import { nextDoseFields } from '../rules/treatment_entry.js';

const GIVEN_AS_DOSES = new Set(['dose', 'booster']);

export function doneWithDue(app, items) {
  const first = items[0];
  const last = first && GIVEN_AS_DOSES.has(first.kind) && app.farm.recordsById.get(first.recordId);
  if (!last) return markDue(app.farm, items, 'done');
  return openRecordForm(app, {
    type: last.type,
    animalIds: items.map((i) => i.animalId),
    preset: nextDoseFields(last, first.date, app.farm.today),
  });
}
