// One text box per date, read the farm's way (see readDate): the farmer types "14032019" or
// "14.3.19" in one go, with no parts to Tab through and no calendar taking the keys, and sees at
// once the date that was understood, or why the text is not one. A form asks `read` for the value,
// so a typed date that cannot be read is refused with a message, never saved as a blank.
import { h, uniqueId } from './dom.js';
import { dateOrder, datePattern, formatDate, readDate } from '../rules/dates.js';

const INPUT_SHOWN = { dmy: (y, m, d) => `${d}/${m}/${y}`, mdy: (y, m, d) => `${m}/${d}/${y}` };

// The text put in the box for a stored date: the form the farmer types, so it reads back the same.
export function typedForm(iso, order) {
  if (!iso) return '';
  const [y, m, d] = iso.split('-');
  return INPUT_SHOWN[order](y, m, d);
}

export class DateField {
  // `ahead`: the date is of something to come (an expiry), so a day typed without its year is the
  // next such day, not the last.
  constructor({ value = '', name = '', placeholder = '', label = '', today = null, ahead = false,
    onChange = () => {} } = {}) {
    this.today = today;
    this.ahead = ahead;
    this.onChange = onChange;
    this.input = h('input', {
      type: 'text', name, id: uniqueId('date'), autocomplete: 'off', spellcheck: false,
      placeholder: placeholder || datePattern(), 'aria-label': label || undefined,
    });
    this.echo = h('small.date-echo', { id: `${this.input.id}-echo`, 'aria-live': 'polite' });
    this.input.setAttribute('aria-describedby', this.echo.id);
    this.el = h('span.date-field', this.input, this.echo);
    this.input.addEventListener('input', () => { this.showReading(); this.onChange(this.iso); });
    this.input.addEventListener('change', () => this.tidy());
    this.set(value);
  }

  reading() {
    const options = this.today ? { today: this.today, ahead: this.ahead } : { ahead: this.ahead };
    return readDate(this.input.value, options);
  }

  // The date typed, as "YYYY-MM-DD"; empty when nothing (or nothing readable) is typed.
  get iso() {
    const r = this.reading();
    return r.ok ? r.iso : '';
  }

  get typed() { return this.input.value.trim() !== ''; }

  set(iso) {
    this.input.value = typedForm(iso, dateOrder());
    this.showReading();
  }

  showReading() {
    const r = this.reading();
    this.echo.classList.toggle('error', !r.ok);
    this.input.setAttribute('aria-invalid', String(!r.ok));
    this.echo.textContent = r.ok ? formatDate(r.iso) : r.error;
  }

  // Once the farmer leaves the box, a readable date is written out in full, so what stays in the
  // box is what will be saved.
  tidy() {
    const r = this.reading();
    if (r.ok && r.iso) this.input.value = typedForm(r.iso, dateOrder());
    this.showReading();
  }

  // The value for saving. `label` names the date in messages ("birth date").
  read(problems, label, { required = false } = {}) {
    const r = this.reading();
    if (!r.ok) problems.push(`The ${label}: ${r.error}`);
    else if (required && !r.iso) problems.push(`Give the ${label}.`);
    return r.ok ? r.iso : '';
  }

  // A labelled form field around the box, like `field` in dom.js.
  labelled(labelText, hint) {
    const hintEl = hint ? h('small.hint', hint) : null;
    return h('div.field', h('label', { for: this.input.id }, labelText), this.el, hintEl);
  }
}
