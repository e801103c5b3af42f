// At start, a form that was open when the app closed is offered back with what had been typed.
import { h } from './dom.js';
import { askDialog } from './dialog.js';
import { fillForm, readDraft } from '../core/form_draft.js';
import { openAnimalForm } from './animal_form.js';
import { openRecordForm } from './record_form.js';
import { openBatchForm, openBatchRecordForm } from './batches_view.js';

// Opens the form a draft was typed into; null when what it was for is gone.
function reopen(app, key) {
  const farm = app.farm;
  if (key.form === 'animal') {
    const animal = key.animalId ? farm.animal(key.animalId) : null;
    return key.animalId && !animal ? null : openAnimalForm(app, animal);
  }
  if (key.form === 'record') {
    const record = key.recordId ? farm.recordsById.get(key.recordId) : null;
    if (key.recordId && !record) return null;
    const animalIds = Array.isArray(key.animalIds) ? key.animalIds.filter((id) => farm.animal(id)) : [];
    return openRecordForm(app, { type: key.type, animalIds, record });
  }
  if (key.form === 'batch') return openBatchForm(app);
  if (key.form === 'batchRecord') return reopenBatchRecord(app, key);
  return null;
}

function reopenBatchRecord(app, key) {
  const batch = app.farm.batch(key.batchId);
  const record = key.recordId ? app.farm.batchRecord(key.recordId) : null;
  if (!batch || (key.recordId && !record)) return null;
  return openBatchRecordForm(app, batch, record);
}

export async function offerKeptDraft(app, drafts) {
  let reply;
  try {
    reply = await app.bridge.post('draft');
  } catch {
    return;
  }
  const draft = readDraft(reply && reply.draft);
  if (!draft) {
    if (reply && reply.draft) drafts.discardKept();
    return;
  }
  const discard = await askDialog({
    title: `You were editing ${draft.label} when the app closed: carry on?`,
    message: h('p', 'What you had typed is kept; nothing of it is saved until you save the form.'),
    safeLabel: 'Carry on',
    goLabel: 'Throw it away',
  });
  if (discard) { drafts.discardKept(); return; }
  const opened = reopen(app, draft.key);
  if (!opened) {
    app.notify(`The draft of ${draft.label} could not be opened again: what it was for is no longer there.`,
      { error: true });
    drafts.discardKept();
    return;
  }
  fillForm(opened.form, draft.values);
  drafts.adoptKept(opened.form);
}
