// "Milk clear as the vet directs": for a treatment with a medicine not for animals producing milk
// for people, the day and milking the vet says the milk may go for people again, and the vet.
// Recorded as a fact of its own (Farm.recordMilkRelease); a mistake is marked entered in error on
// the card and the milk is held again.
import { h, field, select } from './dom.js';
import { DateField } from './date_field.js';
import { openDialog } from './dialog.js';
import { formatDate } from '../rules/dates.js';
import { milkingName, timeText } from '../rules/milkings.js';
import { lastDoseDate } from '../rules/withdrawal.js';
import { animalLabel } from '../rules/tags.js';

export function openMilkReleaseForm(app, treatment) {
  const farm = app.farm;
  const minutes = farm.milkingMinutes();
  const day = new DateField({ name: 'milkClearDate', today: farm.today, ahead: true, label: 'Milk clear from' });
  const milking = select(minutes.map((m, i) => [String(i), milkingName(i, minutes.length) || timeText(m)]), '0',
    { name: 'milkClearMilking' });
  const vet = h('input', { name: 'vet', value: treatment.vet || '', autocomplete: 'off' });
  const notes = h('textarea', { name: 'notes', rows: 2 });
  const animal = farm.animal(treatment.animalId);
  return openDialog({
    title: 'Milk clear as the vet directs',
    body: [
      h('p', `${animal ? animalLabel(animal) : 'This animal'} was given ${treatment.medicine || 'a medicine'} ` +
        `on ${formatDate(lastDoseDate(treatment))}, not for animals producing milk for people: her milk is held ` +
        'until you record when the vet says it is clear.'),
      h('div.row', day.labelled('Milk clear from'), field('Milking', milking)),
      field('Vet', vet, 'Who directed it'),
      field('Notes', notes),
    ],
    submitLabel: 'Record',
    onSubmit: () => {
      const problems = [];
      const clearDate = day.read(problems, 'day the vet says the milk is clear from', { required: true });
      if (problems.length) return problems;
      const index = Number(milking.value);
      const result = farm.recordMilkRelease(treatment.id, {
        clearDate, clearTime: timeText(minutes[index]), clearMilking: milkingName(index, minutes.length),
        vet: vet.value, notes: notes.value.trim(),
      });
      return result.ok ? [] : result.errors;
    },
  });
}
