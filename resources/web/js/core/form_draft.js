// What is typed into an open form survives a quit or a crash of the page: a moment after typing
// stops, and whenever the page is asked to flush, the form's values go to the shell as a draft,
// a small file of its own beside the farm document (never inside it). Saving or cancelling the
// form clears it; at the next start the farmer is offered the form back with the values in it.

// The values of a form's named fields, in the order of the form.
export function formValues(form) {
  return [...form.elements]
    .filter((el) => el.name && el.type !== 'submit' && el.type !== 'button' && el.type !== 'file')
    .map((el) => (el.type === 'checkbox' || el.type === 'radio'
      ? { name: el.name, checked: el.checked }
      : { name: el.name, value: el.value }));
}

// Puts the values back in order, each into the next field of its name: a choice that redraws
// part of the form (a record's type, a number born) is set before the fields that follow it.
export function fillForm(form, values) {
  const used = new Set();
  for (const v of values) {
    const el = [...form.elements].find((x) => x.name === v.name && !used.has(x));
    if (!el) continue;
    used.add(el);
    if ('checked' in v && (el.type === 'checkbox' || el.type === 'radio')) el.checked = !!v.checked;
    else if (typeof v.value === 'string') el.value = v.value;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }
}

// The draft as the shell keeps it; null for a text that is not one.
export function readDraft(text) {
  if (typeof text !== 'string' || !text) return null;
  try {
    const d = JSON.parse(text);
    return d && typeof d === 'object' && d.key && typeof d.label === 'string' && Array.isArray(d.values) ? d : null;
  } catch {
    return null;
  }
}

export class FormDrafts {
  constructor({ post, setTimer = (fn, ms) => setTimeout(fn, ms), clearTimer = (t) => clearTimeout(t), delayMs = 700,
    nowIso = () => new Date().toISOString() }) {
    Object.assign(this, { post, setTimer, clearTimer, delayMs, nowIso });
    this.current = null;
    this.timer = null;
    this.kept = false;
  }

  // `key()` says how to open the form again ({ form: 'animal', animalId }...), `label()` names it.
  track({ form, key, label }) {
    this.current = { form, key, label, dirty: false };
    const typed = () => this.typed(form);
    form.addEventListener('input', typed);
    form.addEventListener('change', typed);
  }

  typed(form) {
    if (!this.current || this.current.form !== form) return;
    this.current.dirty = true;
    this.cancelTimer();
    this.timer = this.setTimer(() => { this.timer = null; this.write(); }, this.delayMs);
  }

  write() {
    const c = this.current;
    if (!c || !c.dirty) return Promise.resolve(true);
    c.dirty = false;
    const draft = { key: c.key(), label: c.label(), values: formValues(c.form), savedAt: this.nowIso() };
    const content = JSON.stringify(draft);
    this.kept = true;
    return this.send(content);
  }

  flushNow() {
    this.cancelTimer();
    return this.write();
  }

  // The form was saved or cancelled: its draft goes.
  clear(form) {
    if (!this.current || this.current.form !== form) return Promise.resolve(true);
    this.cancelTimer();
    this.current = null;
    if (!this.kept) return Promise.resolve(true);
    this.kept = false;
    return this.send('');
  }

  // The form opened again from the draft kept at start: the draft is now that form's.
  adoptKept(form) {
    if (this.current && this.current.form === form) this.kept = true;
  }

  // A draft offered at start is kept until the farmer has answered for it.
  discardKept() {
    this.kept = false;
    return this.send('');
  }

  send(content) {
    try {
      return Promise.resolve(this.post('draft', { content })).then((r) => !!(r && r.ok), () => false);
    } catch {
      return Promise.resolve(false);
    }
  }

  cancelTimer() {
    if (this.timer !== null) {
      this.clearTimer(this.timer);
      this.timer = null;
    }
  }
}
