// A treatment takes its batch from the medicine cabinet, or the farmer types one that is not
// there: typing a batch number of the cabinet links it all the same, anything else stays text.
import { h, field, select } from './dom.js';
import { formatDate } from '../rules/dates.js';
import { batchWarnings, batchesFor } from '../rules/cabinet.js';

export function cabinetBatchField(app, r, batchInput) {
  const farm = app.farm;
  const choice = select([], '', { name: 'purchaseId', 'aria-label': 'Batch from the cabinet' });
  const wrap = field('From the cabinet', choice);
  let lines = [];
  const fill = (medicineId) => {
    lines = batchesFor(farm.doc, medicineId, { keep: r.purchaseId || null });
    choice.replaceChildren(
      h('option', { value: '' }, lines.length ? 'Not from the cabinet' : 'No batch of it in the cabinet'),
      ...lines.map((l) => h('option', { value: l.purchase.id },
        `${l.purchase.batch}: ${l.remaining} ${l.purchase.unit} left, expires ${formatDate(l.purchase.expiry)}`)));
    const typed = batchInput.value.trim().toUpperCase();
    const match = lines.find((l) => l.purchase.id === r.purchaseId)
      || lines.find((l) => typed && l.purchase.batch.toUpperCase() === typed);
    choice.value = match ? match.purchase.id : '';
    wrap.hidden = !lines.length;
  };
  choice.addEventListener('change', () => {
    const line = lines.find((l) => l.purchase.id === choice.value);
    if (line) batchInput.value = line.purchase.batch;
  });
  batchInput.addEventListener('input', () => {
    const typed = batchInput.value.trim().toUpperCase();
    const match = lines.find((l) => l.purchase.batch.toUpperCase() === typed);
    choice.value = match ? match.purchase.id : '';
  });
  return { el: wrap, fill, read: () => ({ purchaseId: choice.value || null }) };
}

// Asks before a treatment from an expired batch, or one that takes more than the batch holds.
export function confirmBatch(app, fields, animalCount, editing) {
  const warnings = batchWarnings(app.farm.doc, fields, animalCount, { editing });
  if (!warnings.length) return true;
  return window.confirm(`${warnings.join('\n')}\n\nRecord the treatment anyway?`);
}
