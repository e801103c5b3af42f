// Loaded after the app's own modules in the test's copy of the page: makes this computer's edits
// of the shared-farm test once the app is up, through the farm's own guarded change path.
// Which edits depends on the computer the shell names (bridge "sharedFarm"): both rename the
// first animal (a conflict), and each changes things of its own that must both survive.
import { connectBridge } from '../js/core/bridge.js';
import { shareThroughTheFolder } from './sharing_through_bridge.js';

const EDITS = {
  c_office000001: (farm, [first, second, third]) => {
    farm.saveAnimal({ id: first.id, name: 'Daisy of the office' });
    farm.saveAnimal({ id: third.id, notes: 'Seen lame by the office' });
    farm.addRecords({ type: 'weight', date: farm.today, weightKg: 412 }, [second.id]);
  },
  c_kitchen00001: (farm, [first, , third, fourth]) => {
    farm.saveAnimal({ id: first.id, name: 'Daisy of the kitchen' });
    farm.saveAnimal({ id: third.id, breed: 'Angus' });
    farm.addRecords({ type: 'weight', date: farm.today, weightKg: 388 }, [fourth.id]);
  },
};

async function appStarted() {
  for (;;) {
    if (window.__kvApp && window.__kvApp.farm) return window.__kvApp;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

const app = await appStarted();
const bridge = connectBridge(window);
const computer = await shareThroughTheFolder(app.farm, bridge);
const animals = app.farm.doc.animals.filter((a) => a.status === 'active' && !a.enteredInError).slice(0, 4);
if (computer && EDITS[computer]) EDITS[computer](app.farm, animals);
