// The arrival of bought-in animals, asked and never taken from the day they are typed in: the day
// they came, or "on the holding before records began" with the day the farm's records began.
import { h } from './dom.js';
import { DateField } from './date_field.js';
import { formatDate } from '../rules/dates.js';

export class ArrivalFields {
  constructor(farm) {
    this.farm = farm;
    this.date = new DateField({ name: 'originDate', today: farm.today });
    this.before = h('input', { type: 'checkbox', name: 'beforeRecords' });
    const began = farm.doc.settings.recordsBegan || '';
    this.began = new DateField({ name: 'recordsBegan', value: began, today: farm.today });
    this.beganField = this.began.labelled('Records began on',
      'They are counted from this day; before it the reports say they cannot place them.');
    this.dateField = this.date.labelled('Arrived on');
    this.el = h('div.arrival', h('div.row', this.dateField,
      h('div.field.check', h('label', this.before, ' On the holding before records began'))), this.beganField);
    this.before.addEventListener('change', () => this.refresh());
    this.refresh();
  }

  refresh() {
    this.dateField.hidden = this.before.checked;
    this.beganField.hidden = !this.before.checked;
  }

  // { originDate, originBeforeRecords }, or problems when neither is given or a day is ahead.
  read(problems) {
    const today = this.farm.today;
    const before = this.before.checked;
    const day = before ? this.began.read(problems, 'day records began') : this.date.read(problems, 'arrival date');
    if (!day && !problems.length) {
      problems.push('Give the day they arrived, or tick "On the holding before records began" with the day ' +
        'records began.');
    }
    if (day && day > today) problems.push(`The ${before ? 'day records began' : 'arrival date'} ` +
      `${formatDate(day)} is after today.`);
    return { originDate: day, originBeforeRecords: before };
  }
}
