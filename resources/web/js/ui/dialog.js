// Forms open in a modal dialog: Enter in a field submits, Escape cancels, focus returns to where
// it was. `onSubmit` returns a list of error texts to show (the dialog stays open), or nothing.
import { h, clear } from './dom.js';
import { describeControl, returnFocus } from './focus.js';

let formsRefused = null;
let drafts = null;

// Where forms opened with a `draft` keep what is typed (see core/form_draft.js).
export function keepDraftsIn(formDrafts) { drafts = formDrafts; }

// While saving is off no form opens: what it took could not be kept. Null lets them open again.
export function refuseForms(reason) { formsRefused = reason; }

// `onClosed` runs once the dialog is gone and focus is back, so a form can lead into another.
// `draft` ({ key(), label() }) keeps the typed values as a draft until the form is saved or cancelled.
export function openDialog({
  title, body, submitLabel = 'Save', onSubmit, onClosed = () => {}, wide = false, extraButtons = [], draft = null,
}) {
  if (onSubmit && formsRefused) {
    return openDialog({ title: 'Nothing can be changed now', body: h('p', formsRefused) });
  }
  const opener = document.activeElement;
  const openerKey = describeControl(opener);
  const errors = h('div.form-errors', { role: 'alert', 'aria-live': 'assertive' });
  const submit = h('button.primary', { type: 'submit' }, submitLabel);
  const cancel = h('button', { type: 'button', onclick: () => close() }, onSubmit ? 'Cancel' : 'Close');
  const form = h('form', { method: 'dialog', novalidate: true },
    h('h2', { id: 'dialog-title' }, title),
    errors,
    h('div.dialog-body', body),
    h('div.dialog-buttons', extraButtons, cancel, onSubmit ? submit : null));
  const dialog = h(`dialog.modal${wide ? '.wide' : ''}`, { 'aria-labelledby': 'dialog-title' }, form);

  // An error shown for what was typed goes once the farmer changes it; the next Save checks again.
  form.addEventListener('input', () => clear(errors));
  form.addEventListener('change', () => clear(errors));

  let busy = false;
  form.addEventListener('submit', async (e) => {
    e.preventDefault();
    if (!onSubmit || busy) return;
    busy = true;
    submit.disabled = true;
    try {
      const problems = await onSubmit(form);
      if (problems && problems.length) {
        showErrors(problems);
      } else if (problems !== false) {
        close();
      }
    } catch (err) {
      showErrors([err.message || String(err)]);
    } finally {
      busy = false;
      submit.disabled = false;
    }
  });
  if (draft && drafts) drafts.track({ form, ...draft });
  dialog.addEventListener('close', () => {
    if (drafts) drafts.clear(form);
    dialog.remove();
    // The screen behind may have been redrawn meanwhile: then its twin of the opener takes focus.
    returnFocus(opener, openerKey);
    onClosed();
  });

  function showErrors(list) {
    clear(errors);
    errors.append(h('ul', list.map((t) => h('li', t))));
    errors.scrollIntoView({ block: 'nearest' });
  }

  function close() {
    if (dialog.open) dialog.close();
  }

  document.body.append(dialog);
  dialog.showModal();
  focusFirstField(dialog);
  return { dialog, form, close, showErrors };
}

// The field marked to start at, or else the first one that takes typing.
function focusFirstField(dialog) {
  const first = dialog.querySelector('[autofocus]') ||
    dialog.querySelector('.dialog-body input:not([type=hidden]):not([disabled]), .dialog-body select, ' +
      '.dialog-body textarea');
  if (first) first.focus();
}

// A question before something that cannot be taken back lightly (recording a sale of an animal
// still in withdrawal). The safe answer is focused, so Enter or Escape keeps things as they
// were; each button says what it does. Resolves true only for `goLabel`.
export function askDialog({ title, message, safeLabel, goLabel }) {
  return new Promise((resolve) => {
    const opener = document.activeElement;
    const openerKey = describeControl(opener);
    let answer = false;
    const safe = h('button.primary', { type: 'button', onclick: () => finish(false) }, safeLabel);
    const go = h('button', { type: 'button', onclick: () => finish(true) }, goLabel);
    const dialog = h('dialog.modal.ask',
      { role: 'alertdialog', 'aria-labelledby': 'ask-title', 'aria-describedby': 'ask-message' },
      h('h2', { id: 'ask-title' }, title),
      h('div.dialog-body', { id: 'ask-message' }, message),
      h('div.dialog-buttons', go, safe));
    dialog.addEventListener('cancel', (e) => { e.preventDefault(); finish(false); });
    dialog.addEventListener('close', () => {
      dialog.remove();
      returnFocus(opener, openerKey);
      resolve(answer);
    });
    function finish(value) {
      answer = value;
      if (dialog.open) dialog.close();
    }
    document.body.append(dialog);
    dialog.showModal();
    safe.focus();
  });
}
