// What a move on or off the holding and a sale carry for the authorities' forms: the other
// holding's number (checked against the country's form, with a warning that never blocks), the
// movement document's reference, the head count, which may be more than the animals named
// when a batch goes as a count, and the haulier and vehicle that carried them.
import { h, field } from './dom.js';
import { checkHoldingNumber, holdingCountry } from '../rules/holdings.js';

export function holdingFields(app, r) {
  const country = holdingCountry(app.farm.doc.farm);
  const holding = h('input', {
    name: 'holding', value: r.holding || '', placeholder: country === 'GB' ? '12/345/6789' : 'Holding number',
    autocomplete: 'off',
  });
  const documentRef = h('input',
    { name: 'documentRef', value: r.documentRef || '', placeholder: 'Licence or document number' });
  const headCount = h('input',
    { name: 'headCount', type: 'number', min: '1', step: '1', inputmode: 'numeric', value: r.headCount ?? '' });
  const haulier = h('input', { name: 'haulier', value: r.haulier || '', placeholder: 'Haulier or transporter' });
  const vehicle = h('input', { name: 'vehicle', value: r.vehicle || '', placeholder: 'Registration' });
  const warning = h('small.hint.warn', { 'aria-live': 'polite' });
  const check = () => {
    const result = checkHoldingNumber(holding.value, country);
    warning.textContent = holding.value.trim() && result.warning ? result.warning : '';
  };
  holding.addEventListener('input', check);
  check();
  const holdingField = field('Other holding\'s number', holding);
  holdingField.append(warning);
  return {
    el: h('div.holding-fields', h('div.row.three', holdingField, field('Movement document', documentRef),
      field('Head count', headCount, 'Empty: the animals chosen')),
    h('div.row', field('Haulier', haulier), field('Vehicle', vehicle))),
    read(problems) {
      const count = headCount.value.trim();
      if (count && !(Number.isInteger(Number(count)) && Number(count) > 0)) {
        problems.push('The head count is a whole number of animals.');
      }
      const result = checkHoldingNumber(holding.value, country);
      return {
        holding: result.ok ? result.canonical : holding.value.trim(),
        documentRef: documentRef.value.trim(),
        haulier: haulier.value.trim(), vehicle: vehicle.value.trim(),
        ...(count ? { headCount: Number(count) } : { headCount: null }),
      };
    },
  };
}
